#!/usr/bin/env bash
# Makes a release from this checkout, in dist/ (or --out DIR):
#   Fernwhistle-VERSION-win64.zip            Fernwhistle.exe without its debug
#                                            information, README.txt, LICENSE
#   Fernwhistle-VERSION-win64.debug          that debug information, for crash
#                                            analysis (the executable's debuglink names it)
#   soi-table-VERSION-linux-x86_64.tar.gz    the static table tool in bin/, its
#                                            tables and their record in tables/,
#                                            README, LICENSE
#   SHA256SUMS                               of the two archives
# A release is of one commit, which the executable's version block, both
# READMEs, the tool's --version and the tables' record name: a tree with
# uncommitted changes to tracked files is refused. The output folder holds
# this release alone. Tables made from synthetic stand-ins are refused before
# anything is built unless --stand-in is given; then every name carries
# -synthetic, and published files that did not match their checksums give
# -unverified. Two runs on the same commit, in any folder and at any time,
# write the same bytes: every time inside is the commit's (or
# SOURCE_DATE_EPOCH's).
set -euo pipefail
caller="$(pwd)"
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$(pwd)"

usage() {
  echo "usage: tools/release.sh [--stand-in] [--out DIR]" >&2
  exit 2
}
fail() {
  echo "tools/release.sh: $*" >&2
  exit 1
}

stand_in_allowed=0
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --stand-in) stand_in_allowed=1 ;;
    --out) [ $# -ge 2 ] || usage; out="$2"; [[ "$out" = /* ]] || out="$caller/$out"; shift ;;
    *) usage ;;
  esac
  shift
done

commit="$(git rev-parse --verify HEAD 2>/dev/null)" ||
  fail "$root is not a git checkout with a commit: a release is made from one"
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  fail "the tree has uncommitted changes to tracked files (git status lists them): commit or stash them, so that the release is the commit it names"

tools/ensure-deps.sh

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)"
fi
export SOURCE_DATE_EPOCH

# Only what the release holds: the native tool with the tables it makes, then
# the executable that embeds them, both built for the release by the targets
# that name its commit. A tree is configured again only when it names another
# commit; it is rebuilt by its build as it needs to be. The builds report on
# standard output, so that standard error carries this script's one message.
configure() {
  [ -f "build/$1/build.ninja" ] && grep -qx "FW_RELEASE_COMMIT:STRING=$commit" "build/$1/CMakeCache.txt" ||
    cmake --preset "$1" "-DFW_RELEASE_COMMIT=$commit" 2>&1 || fail "the $1 build could not be configured (above)"
}
build() {
  local tree="$1"
  shift
  cmake --build --preset "$tree" --target "$@" 2>&1 || fail "the $tree build failed (above)"
}
configure native
build native soi-table

# The published files the table step would convert; with none of them it
# makes stand-ins, which are refused here unless asked for, before the build.
year_lines="$(build/native/soi-table years)" || fail "soi-table cannot list the years of its tables"
present=()
missing=()
source tools/tax-year-lines.sh
while read -r name; do
  if [ -f "data/soi/$name" ]; then present+=("$name"); else missing+=("$name"); fi
done < <(fw_tax_year_fields published <<<"$year_lines")
if [ "${#present[@]}" = 0 ]; then
  [ "$stand_in_allowed" = 1 ] ||
    fail "data/soi holds none of the published files $(and_list "${missing[@]}"), so the tables would be synthetic stand-ins, not IRS figures: fetch them with tools/fetch-published.sh, or give --stand-in to release stand-ins"
elif [ "${#missing[@]}" != 0 ]; then
  fail "data/soi holds $(and_list "${present[@]}") but not $(and_list "${missing[@]}"): fetch the published files with tools/fetch-published.sh, or remove $(and_list "${present[@]}") to release stand-ins with --stand-in"
fi

# Nothing of an earlier release stays beside this one: dist/ is this
# script's own and is emptied; a folder given by --out loses only the files
# a release writes.
if [ -z "$out" ]; then
  out="$root/dist"
  rm -rf "$out"
else
  rm -f "$out"/Fernwhistle-*-win64.zip "$out"/Fernwhistle-*-win64.debug "$out"/soi-table-*-linux-x86_64.tar.gz \
    "$out/SHA256SUMS"
fi

build native soi-tables soi-table-release
configure windows
build windows Fernwhistle-release

tables="$root/build/tables"
tool="$root/build/native/soi-table"
released_tool="$root/build/native/soi-table-release"
exe="$root/build/windows/Fernwhistle-release.exe"
# The tool finds its tables at the same place from bin/ in the tarball as
# from build/native in the tree.
for tree in native windows; do
  grep -qx "FW_TABLE_DIR:PATH=$tables" "build/$tree/CMakeCache.txt" ||
    fail "build/$tree makes or embeds tables elsewhere than build/tables (FW_TABLE_DIR): a release lays them out as build/tables"
done

# What the tool says of its tables: their origin, whether they are
# stand-ins, what the release's names carry for it, a line per table file
# (name, size, SHA-256, block file) and per published file (name, size,
# SHA-256).
described="$("$tool" source --tables "$tables")" || fail "soi-table cannot describe the tables in build/tables"
lines_of() {
  awk -F '\t' -v kind="$1" '$1 == kind' <<<"$described"
}
origin="$(lines_of origin | cut -f2)"
stand_in="$(lines_of stand-in | cut -f2)"
suffix="$(lines_of release-suffix | cut -f2)"
[ "$stand_in" = 0 ] || [ "$stand_in_allowed" = 1 ] ||
  fail "the tables in build/tables are synthetic stand-ins, not IRS figures: fetch the published files with tools/fetch-published.sh, or give --stand-in to release them as such"
# Which of the READMEs' texts below fits them.
if [ "$stand_in" = 1 ]; then
  kind=stand-in
elif [ "$origin" = published ]; then
  kind=published
else
  kind=unverified
fi

version="$("$tool" --version | awk '{ print $2 }')"
[ -n "$version" ] || fail "soi-table --version printed no version"
win_name="Fernwhistle-$version$suffix-win64"
tool_name="soi-table-$version$suffix-linux-x86_64"

work="$root/build/release-work"
rm -rf "$work"
mkdir -p "$work/win" "$work/$tool_name/bin" "$work/$tool_name/tables" "$out"
trap 'rm -rf "$work"' EXIT

objcopy=x86_64-w64-mingw32-objcopy
"$objcopy" --only-keep-debug "$exe" "$work/$win_name.debug"
"$objcopy" --strip-all --add-gnu-debuglink="$work/$win_name.debug" "$exe" "$work/win/Fernwhistle.exe"
chmod 644 "$work/$win_name.debug"

# The tables, their block hashes, their column forms and the record that
# holds them to all three.
{ lines_of table | cut -f2,5 | tr '\t' '\n'; lines_of columns | cut -f2; } | while read -r file; do
  cp "$tables/$file" "$work/$tool_name/tables/"
done
cp "$tables/table-source.txt" "$work/$tool_name/tables/"
"$tool" record --tables "$work/$tool_name/tables" --commit "$commit" ||
  fail "soi-table cannot name the commit in the released tables' record"
strip -o "$work/$tool_name/bin/soi-table" "$released_tool"
cp LICENSE "$work/$tool_name/LICENSE"
cp LICENSE "$work/win/LICENSE"

# The first line of either README, for tables that are not the IRS's.
warning() {
  case "$kind" in
    stand-in)
      echo "THE FIGURES OF THIS BUILD ARE NOT IRS STATISTICS: it $1 synthetic stand-in tables, for testing."
      echo ;;
    unverified)
      echo "THE FIGURES OF THIS BUILD ARE NOT CONFIRMED IRS STATISTICS: files it was built from did not match the IRS's published SHA-256."
      echo ;;
  esac
}
licence() {
  echo "Licence: MIT (LICENSE), copyright The Fernwhistle authors. The IRS's figures are"
  echo "a work of the United States government, not subject to copyright in the"
  echo "United States."
}
made_from="Made from commit $commit of the sources."
mapfile -t years < <(fw_tax_year_fields year <<<"$year_lines")
{
  warning embeds
  echo "Fernwhistle $version for 64-bit Windows"
  echo "$made_from"
  echo
  echo "Fernwhistle compares the IRS Statistics of Income ZIP-code statistics of two"
  echo "places (a state, or one ZIP code in it) for tax year $(joined_list or "${years[@]}"), band by band"
  echo "over six income bands, and copies the comparison for a spreadsheet or a note."
  echo
  echo "What it needs: 64-bit Windows 10 or later. Nothing to install and no network:"
  echo "unpack the zip anywhere and run Fernwhistle.exe. The statistics are inside the"
  echo "executable; it reads and writes no files and keeps no settings. Closing the"
  echo "window hides it to the notification area, whose icon brings it back or ends it."
  echo
  echo "Languages: it speaks Spanish where Windows' display language is Spanish, and"
  echo "English otherwise; numbers and the date follow Windows' regional format."
  echo
  echo "The tables inside:"
  case "$kind" in
    stand-in)
      echo "Synthetic stand-ins in the layout of the IRS's files, with the published record"
      echo "counts and places but invented values: the window says so in its header, and"
      echo "no figure it shows is an IRS statistic." ;;
    published)
      echo "Converted from the IRS's published files, each matching its published SHA-256:" ;;
    *)
      echo "Converted from files in the IRS's layout whose SHA-256 did NOT match the"
      echo "published ones (published, unverified): check them before relying on a figure." ;;
  esac
  lines_of published | awk -F '\t' '{ printf "  %s  %s bytes  SHA-256 %s\n", $2, $3, $4 }'
  echo "The table files (in the executable, and in the table tool's release):"
  lines_of table | awk -F '\t' '{ printf "  %s  %s bytes  SHA-256 %s\n", $2, $3, $4 }'
  echo
  echo "Checking the download: the release's SHA256SUMS lists the SHA-256 of this zip,"
  echo "which PowerShell prints with"
  echo "  Get-FileHash $win_name.zip"
  echo "The same commit of the source makes the same bytes with tools/release.sh. Beside"
  echo "the zip, $win_name.debug holds the debug information"
  echo "for crash analysis."
  echo
  licence
} | sed 's/$/\r/' >"$work/win/README.txt"

{
  warning holds
  echo "soi-table $version for x86-64 Linux"
  echo "$made_from"
  echo
  echo "soi-table answers from the IRS Statistics of Income ZIP-code statistics of tax"
  echo "years $(and_list "${years[@]}"), the tables of Fernwhistle: two places (a state, or one ZIP"
  echo "code in it) band by band over six income bands, rankings, a state's ZIP codes,"
  echo "one place's every measure. bin/soi-table is one static program for any x86-64"
  echo "Linux: nothing to install, and it runs from any folder."
  echo
  echo "The commands people use most:"
  printf '  bin/soi-table %-37s %s\n' \
    "compare CA TX:75001" "two places, six bands" \
    "compare --measure A00200 CA TX" "the same for one measure" \
    "measures --year 2022" "the codes of a year's measures" \
    "rank --measure A00100/N1 --top 5 CA" "a state's ZIP codes ranked" \
    "export --format json CA:90210" "one place's every measure"
  echo "bin/soi-table --help lists every command, and bin/soi-table COMMAND --help says"
  echo "what one takes."
  echo
  echo "The tables are in tables/ beside bin/, where the tool finds them (--tables DIR"
  echo "reads another folder): a table file and its block hashes for each year, and"
  echo "table-source.txt, the record that holds them to their SHA-256 and says where"
  echo "they come from, which bin/soi-table source prints."
  case "$kind" in
    stand-in)
      echo "They are synthetic stand-ins in the layout of the IRS's files, with the"
      echo "published record counts and places but invented values: the tool says so on"
      echo "standard error, and no figure it prints is an IRS statistic." ;;
    published)
      echo "They were converted from the IRS's published files, each matching its"
      echo "published SHA-256." ;;
    *)
      echo "They were converted from files in the IRS's layout whose SHA-256 did NOT match"
      echo "the published ones (published, unverified): check them before relying on a"
      echo "figure." ;;
  esac
  echo
  licence
} >"$work/$tool_name/README"

python3 tools/release-pack.py zip "$work/$win_name.zip" "$work/win"
python3 tools/release-pack.py tar "$work/$tool_name.tar.gz" "$work/$tool_name"
mv -f "$work/$win_name.zip" "$work/$win_name.debug" "$work/$tool_name.tar.gz" "$out/"
(cd "$out" && sha256sum "$win_name.zip" "$tool_name.tar.gz" >SHA256SUMS)

echo "Release $version$suffix in $out:"
(cd "$out" && ls -l "$win_name.zip" "$win_name.debug" "$tool_name.tar.gz" SHA256SUMS)
