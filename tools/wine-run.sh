#!/usr/bin/env bash
# Runs a Windows executable under Wine in the project's prefix; CTest uses it
# as the cross-compiling emulator.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
fw_ensure_wine_prefix
exec wine "$@"
