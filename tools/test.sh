#!/usr/bin/env bash
# Builds everything (native, Windows, sanitizers, fuzz targets) and runs every
# test: native unit tests, the same tests under Wine, the end-to-end tests of
# the real executable under Wine and a short run of each fuzz target. One
# CTest run covers all builds, so the output ends with a single summary line.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/ensure-deps.sh

source tools/build-preset.sh

jobs="$(nproc)"
fw_build_preset native -j "$jobs"     # also makes and checks the two tables
fw_build_preset windows -j "$jobs"
fw_build_preset sanitize -j "$jobs"
fw_build_preset fuzz -j "$jobs"       # libFuzzer targets; their short runs are tests

cat > build/CTestTestfile.cmake <<'CTEST'
subdirs("native" "sanitize" "windows" "fuzz")
CTEST
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
