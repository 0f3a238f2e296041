#!/usr/bin/env bash
# Builds Fernwhistle.exe and starts it under Wine. With a display it simply
# runs. Without one it starts a private X server, waits for the first
# comparison, saves a screenshot (its path is printed) and ends everything it
# started.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/windows-build.sh
fw_build_windows_app

source tools/wine-env.sh
fw_ensure_wine_prefix

# The figures a user reads must never pass for published ones when they are not.
case "$(build/native/soi-table source --tables build/tables 2>/dev/null | awk -F '\t' '$1 == "origin" { print $2 }')" in
  published) ;;
  "published, unverified")
    echo "Note: this build embeds tables converted from files that did not match the published checksums: its figures are not confirmed IRS statistics." >&2 ;;
  *)
    echo "Note: this build embeds synthetic stand-in tables (no published IRS files in data/soi): its figures are not IRS statistics." >&2 ;;
esac

app=build/windows/Fernwhistle.exe
driver=build/windows/fw-driver.exe
screenshot=build/screenshot.png

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$app"
fi

work="$(mktemp -d)"
fw_display_pid=""
app_pid=""
cleanup() {
  # Exited Wine processes can linger as zombies, so liveness is judged by
  # their state, not by whether a signal can reach them.
  for pid in $app_pid $fw_display_pid; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $app_pid $fw_display_pid; do
    for _ in $(seq 50); do
      state="$(ps -o stat= -p "$pid" 2>/dev/null || true)"
      [ -z "$state" ] || [[ "$state" == Z* ]] && break
      sleep 0.1
    done
  done
  rm -rf "$work"
}
trap cleanup EXIT

source tools/private-display.sh
fw_start_private_display "$work/display" || exit 1

wine "$app" >/dev/null 2>&1 &
app_pid=$!

if [ -f "$driver" ]; then
  wine "$driver" wait-ready 60000 >/dev/null || echo "The window did not show a comparison within 60 s" >&2
else
  # No driver to ask: wait until two screenshots in a row are the same and
  # the window has drawn something.
  previous=""
  for attempt in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot-$attempt.png" 2>/dev/null || continue
    current="$(md5sum < "$work/shot-$attempt.png")"
    colours="$(convert "$work/shot-$attempt.png" -format '%k' info: 2>/dev/null || echo 0)"
    if [ "$current" = "$previous" ] && [ "$colours" -gt 16 ]; then
      break
    fi
    previous="$current"
  done
fi

import -window root "$screenshot"
echo "$(pwd)/$screenshot"
