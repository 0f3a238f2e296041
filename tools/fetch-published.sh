#!/usr/bin/env bash
# Downloads the published IRS SOI ZIP-code file of every year that the
# application's years table lists (soi-table years) into data/soi/, verifies
# each by the SHA-256 (and size) that the years table gives it, and converts
# and checks it, on a machine with internet access. The next native build
# then makes the shipped tables from them, verifying them again. A download
# that is not the published file is not kept, unless FW_ACCEPT_UNVERIFIED=1
# asks for it; the build then records its tables as published, unverified.
# A download that fails leaves nothing behind and says how to put the files
# there by hand.
#   FW_PUBLISHED_URL  where the files are, https://www.irs.gov/pub/irs-soi/
#                     by default (a mirror, or a local server for tests)
#   FW_SOI_TABLE      a table tool to use as it is, instead of building the
#                     native one
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
me="tools/fetch-published.sh"
base="${FW_PUBLISHED_URL:-https://www.irs.gov/pub/irs-soi/}"
base="${base%/}/"

tool="${FW_SOI_TABLE:-}"
if [ -z "$tool" ]; then
  tools/ensure-deps.sh
  source tools/build-preset.sh
  fw_build_preset native --target soi-table >/dev/null
  tool=build/native/soi-table
fi
mkdir -p data/soi
scratch="$(mktemp -d)"
part=""
trap 'rm -rf "$scratch"; [ -z "$part" ] || rm -f "$part"' EXIT
trap 'exit 1' INT TERM HUP
# curl's own progress bar where someone watches; nothing of its own
# otherwise, as the failure is said below in words.
progress=(--silent)
[ -t 2 ] && progress=(--progress-bar)
# Read first, so that a failing tool stops the script instead of leaving
# nothing to loop over.
source tools/tax-year-lines.sh
year_lines="$("$tool" years | fw_tax_year_fields year published table published-sha256)"
mapfile -t published < <(cut -f2 <<<"$year_lines")
names="$(and_list "${published[@]}")"

# What a failed transfer of URL (curl's exit status, the HTTP status, the
# bytes received) means to someone without curl's manual.
failure() {
  local url="$1" status="$2" http="$3" bytes="$4" host
  host="$(sed -E 's#^[a-z]+://([^/:]+).*#\1#' <<<"$url")"
  case "$status" in
    6) echo "no network ($host does not resolve)" ;;
    7) echo "no network (no connection to $host)" ;;
    28) echo "no answer from $host in time" ;;
    22) echo "the server answered $http" ;;
    18 | 56 | 92) awk -v bytes="$bytes" 'BEGIN { printf "cut off after %.1f MB\n", bytes / 1e6 }' ;;
    *) echo "curl failed with exit status $status" ;;
  esac
}
by_hand() {
  echo "To put them there by hand, download $names from $base on a machine with network and copy them into data/soi/; the native build verifies them." >&2
}

while IFS=$'\t' read -r year name table published_sha; do
  url="$base$name"
  part="data/soi/${name}.part"
  echo "${name}:" >&2
  status=0
  http="$(curl --fail --location --connect-timeout 30 "${progress[@]}" --write-out '%{http_code}' -o "$part" "$url")" ||
    status=$?
  if [ "$status" != 0 ]; then
    bytes="$(stat -c %s "$part" 2>/dev/null || echo 0)"
    rm -f "$part"
    echo "$me: could not download $url: $(failure "$url" "$status" "$http" "$bytes")." >&2
    by_hand
    exit 1
  fi
  if ! "$tool" verify --year "$year" "$part" 2>/dev/null; then
    read -r sha _ < <(sha256sum "$part")
    differs="what $url gave is not the published $name of $year (it has SHA-256 $sha and $(stat -c %s "$part") bytes, the published file SHA-256 $published_sha)"
    if [ "${FW_ACCEPT_UNVERIFIED:-}" != 1 ]; then
      rm -f "$part"
      echo "$me: $differs, so it was removed; FW_ACCEPT_UNVERIFIED=1 would keep it, as published, unverified." >&2
      by_hand
      exit 1
    fi
    echo "$me: $differs; kept, as FW_ACCEPT_UNVERIFIED=1 asks: its tables will be published, unverified." >&2
  fi
  mv "$part" "data/soi/${name}"
  part=""
  "$tool" convert --year "$year" "data/soi/${name}" "$scratch/$table"
  "$tool" check --year "$year" "$scratch/$table"
done <<< "$year_lines"
echo "data/soi/ holds the published files; build the native preset to make the tables from them."
