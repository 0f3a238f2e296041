#!/usr/bin/env bash
# Runs a command on a private X display; Xvfb picks a free display number
# itself, so parallel runs never collide.
set -euo pipefail
number_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$number_file"' EXIT
for _ in $(seq 100); do
  [ -s "$number_file" ] && break
  sleep 0.1
done
[ -s "$number_file" ] || { echo "Xvfb did not report a display" >&2; exit 1; }
DISPLAY=":$(head -n1 "$number_file")" "$@"
