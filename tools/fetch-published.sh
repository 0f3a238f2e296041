#!/usr/bin/env bash
# Downloads the published IRS SOI ZIP-code files of 2022 and 2023 into
# data/soi/ and converts and checks them, on a machine with internet access.
# The next native build then makes the shipped tables from them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tools/ensure-deps.sh
mkdir -p data/soi
for yy in 22 23; do
  name="${yy}zpallagi.csv"
  curl --fail --location --silent --show-error -o "data/soi/${name}.part" "https://www.irs.gov/pub/irs-soi/${name}"
  mv "data/soi/${name}.part" "data/soi/${name}"
done

cmake --preset native >/dev/null
cmake --build --preset native --target soi-table >/dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for yy in 22 23; do
  build/native/soi-table convert --year "20${yy}" "data/soi/${yy}zpallagi.csv" "$scratch/soi20${yy}.bin"
  build/native/soi-table check --year "20${yy}" "$scratch/soi20${yy}.bin"
done
echo "data/soi/ holds both published files; build the native preset to make the tables from them."
