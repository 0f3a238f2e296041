#!/usr/bin/env bash
# Downloads the published IRS SOI ZIP-code file of every year that the
# application's years table lists (soi-table years) into data/soi/, verifies
# each by the SHA-256 (and size) that the years table gives it, and converts
# and checks it, on a machine with internet access. The next native build
# then makes the shipped tables from them, verifying them again. A download
# that is not the published file is not kept, unless FW_ACCEPT_UNVERIFIED=1
# asks for it; the build then records its tables as published, unverified.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tools/ensure-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native --target soi-table >/dev/null
mkdir -p data/soi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# curl's own progress bar where someone watches; its errors alone otherwise.
progress=(--silent --show-error)
[ -t 2 ] && progress=(--progress-bar)
# Each line: year, resource id, measure count, published file, table file,
# then what the tool alone uses. Read first, so that a failing tool stops
# the script instead of leaving nothing to loop over.
year_lines="$(build/native/soi-table years)"
while IFS=$'\t' read -r year _ _ name table _; do
  part="data/soi/${name}.part"
  echo "${name}:" >&2
  curl --fail --location "${progress[@]}" -o "$part" "https://www.irs.gov/pub/irs-soi/${name}"
  if ! build/native/soi-table verify --year "$year" "$part" && [ "${FW_ACCEPT_UNVERIFIED:-}" != 1 ]; then
    rm -f "$part"
    exit 1
  fi
  mv "$part" "data/soi/${name}"
  build/native/soi-table convert --year "$year" "data/soi/${name}" "$scratch/$table"
  build/native/soi-table check --year "$year" "$scratch/$table"
done <<< "$year_lines"
echo "data/soi/ holds the published files; build the native preset to make the tables from them."
