#!/usr/bin/env bash
# Writes the README's screenshots (docs/screenshots/fernwhistle-en.png and
# -es.png) anew from the real Fernwhistle.exe under Wine, in English and in
# Spanish, through the same end-to-end groups that check them
# (tests/e2e/test_window_looks.py).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/windows-build.sh
fw_build_windows_app

build="$(pwd)/build"
for group in Looks LooksSpanish; do
  FW_WRITE_SCREENSHOTS=1 python3 tests/e2e/test_window_looks.py \
    --exe "$build/windows/Fernwhistle.exe" --driver "$build/windows/fw-driver.exe" \
    --tables "$build/tables" --work "$build/windows/e2e/work" --locales "$build/windows/e2e/locales" \
    "$group"
done
ls -l docs/screenshots
