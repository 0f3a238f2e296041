#!/usr/bin/env bash
# Runs a command on a private X display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/private-display.sh"
number_file="$(mktemp)"
fw_display_pid=""
trap 'kill "$fw_display_pid" 2>/dev/null; wait "$fw_display_pid" 2>/dev/null; rm -f "$number_file"' EXIT
fw_start_private_display "$number_file"
"$@"
