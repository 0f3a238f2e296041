#!/usr/bin/env bash
# Builds and runs every benchmark and prints one table of figures and ratios:
# the data core natively, the application under Wine, the tools a user would
# otherwise reach for, and the table tool. Takes a few minutes.
#
#   bench/run.sh [--with-calc | --quick]
#
# The npm peers (DuckDB, polars) go into build/bench-npm, outside quick mode.
# --with-calc (or FW_BENCH_CALC=1) also installs LibreOffice Calc, a large
# install, to time a spreadsheet opening the CSV; without it that row says
# it was skipped. --quick measures every row a few times at most, in a fresh
# scratch folder, with the peers that are installed and no spreadsheet: it
# shows that every row can be measured; its figures mean nothing.
# FW_BENCH_BUILD=DIR builds in DIR/native and DIR/windows instead of the
# presets' build/native and build/windows; FW_TABLE_DIR names where the
# tables are made, as for the main build.
set -euo pipefail

with_calc="${FW_BENCH_CALC:-0}"
quick=0
case "$*" in
  "") ;;
  --with-calc) with_calc=1 ;;
  --quick) quick=1 with_calc=0 ;;
  *) echo "usage: bench/run.sh [--with-calc | --quick]" >&2; exit 2 ;;
esac

# Every path handed on is absolute, since Wine refuses a relative prefix;
# the caller's variables are read from the folder it started in. Physical
# paths, as CMake keeps them, so the table folder matches a configured tree.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"
build_root="$(realpath -m -- "${FW_BENCH_BUILD:-$root/build}")"
tables="$(realpath -m -- "${FW_TABLE_DIR:-$root/build/tables}")"
cd "$root"

tools/ensure-deps.sh
packages=(python3-pandas sqlite3)
[ "$with_calc" = 1 ] && packages+=(libreoffice-calc-nogui)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The quick mode installs nothing: a peer that is missing is a stated skip.
if [ "$quick" = 0 ] && [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The npm peers, pinned, in a folder of the build's: DuckDB and polars (whose
# build for this platform is a package of its own).
npm_dir="$build_root/bench-npm"
npm_packages=(@duckdb/node-api@1.5.6-r.1 nodejs-polars@0.26.1 nodejs-polars-linux-x64-gnu@0.26.1)
if [ "$quick" = 0 ]; then
  if ! command -v npm >/dev/null; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm >/dev/null
  fi
  mkdir -p "$npm_dir"
  [ -f "$npm_dir/package.json" ] || echo '{"private": true}' >"$npm_dir/package.json"
  echo "Installing: ${npm_packages[*]} into $npm_dir" >&2
  npm install --prefix "$npm_dir" --no-audit --no-fund --save-exact "${npm_packages[@]}" >/dev/null 2>&1 ||
    echo "bench/run.sh: npm could not install the peers; their rows are skipped" >&2
fi

native="$build_root/native"
windows="$build_root/windows"
work="$build_root/bench"
report_options=(--npm "$npm_dir")
if [ "$quick" = 1 ]; then
  # Its own scratch, fresh each time, so it never meets a full run's.
  work="$build_root/bench-quick"
  rm -rf "$work"
  report_options+=(--quick)
fi
mkdir -p "$work"
log="$work/build.log"
: >"$log"
build() {   # preset, directory, targets...
  local preset="$1" directory="$2"
  shift 2
  # The Windows build asks the native tool what the tables are.
  if ! { cmake --preset "$preset" -B "$directory" -DFW_TABLE_DIR="$tables" -DFW_SOI_TABLE="$native/soi-table" &&
         cmake --build "$directory" -j "$(nproc)" --target "$@"; } >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "bench/run.sh: the $preset build failed; the whole log is $log" >&2
    exit 1
  fi
}
echo "Building (log: $log)" >&2
build native "$native" soi-tables fw-core-bench fw-bench-floor fw-bench-floor-scan fw-bench-floor-columns
build windows "$windows" Fernwhistle fw-bench-bare fw-bench-floor-window fw-bench-driver fw-bench-core-wine

# The peers read the CSV that the tables were made from: the published file
# where it is present, otherwise the stand-in in the same layout.
csv="data/soi/23zpallagi.csv"
[ -f "$csv" ] || csv="$native/soi-work/23zpallagi.csv"
if [ ! -f "$csv" ]; then
  csv="$work/23zpallagi.csv"
  "$native/soi-table" synth --year 2023 "$csv"
fi

echo "Measuring" >&2
exec /usr/bin/python3 bench/report.py --native "$native" --windows "$windows" --tables "$tables" \
  --csv "$csv" --work "$work" "${report_options[@]}"
