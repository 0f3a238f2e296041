#!/usr/bin/env bash
# Downloads the published IRS SOI ZIP-code file of every year that the
# application's years table lists (soi-table years) into data/soi/ and
# converts and checks each, on a machine with internet access. The next
# native build then makes the shipped tables from them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tools/ensure-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target soi-table >/dev/null
mkdir -p data/soi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Each line: year, resource id, measure count, published file. Read first,
# so that a failing tool stops the script instead of leaving nothing to loop over.
year_lines="$(build/native/soi-table years)"
while IFS=$'\t' read -r year _ _ name; do
  curl --fail --location --silent --show-error -o "data/soi/${name}.part" "https://www.irs.gov/pub/irs-soi/${name}"
  mv "data/soi/${name}.part" "data/soi/${name}"
  build/native/soi-table convert --year "$year" "data/soi/${name}" "$scratch/soi${year}.bin"
  build/native/soi-table check --year "$year" "$scratch/soi${year}.bin"
done <<< "$year_lines"
echo "data/soi/ holds the published files; build the native preset to make the tables from them."
