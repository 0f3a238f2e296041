#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, once; a second run
# only checks and returns within a fraction of a second.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  wine wine64
  xvfb xdotool xclip imagemagick x11-utils
  librsvg2-bin
  nettle-dev libxxhash-dev
  python3 curl time
  fonts-crosextra-carlito fonts-sil-charis
  locales
  libreoffice-calc python3-uno
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# A C locale with a decimal comma, under which the number formatting is tested.
ensure_comma_locale() {
  if ! locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
    $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    $SUDO locale-gen >/dev/null
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  ensure_comma_locale
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
ensure_comma_locale
