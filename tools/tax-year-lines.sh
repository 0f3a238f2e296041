# Sourced by the scripts that read `soi-table years`: fw_tax_year_fields
# NAME... prints of each line on standard input the fields of those names,
# tab-separated, in the order asked; the names and their order are those of
# tools/soi-table/tables/tax_year_lines.h.
fw_tax_year_fields() {
  local names
  names="$(sed -n '/taxYearLineFields\[\] = {/,/};/p' "$(dirname "${BASH_SOURCE[0]}")/soi-table/tables/tax_year_lines.h" |
    grep -o '"[a-z0-9-]*"' | tr -d '"')"
  awk -F '\t' -v OFS='\t' -v names="$names" -v wanted="$*" '
    BEGIN {
      n = split(names, all, "\n")
      for (i = 1; i <= n; i++) at[all[i]] = i
      k = split(wanted, want, " ")
      for (i = 1; i <= k; i++)
        if (!(want[i] in at)) { print "no field " want[i] " in the years lines" > "/dev/stderr"; exit 2 }
    }
    {
      line = $(at[want[1]])
      for (i = 2; i <= k; i++) line = line OFS $(at[want[i]])
      print line
    }'
}

# "A, B and C" of its words after the first, which joins the last two: the
# years' files as the scripts' messages name them.
joined_list() {
  local last="$1"
  shift
  local IFS=,
  sed "s/,\([^,]*\)\$/ $last \1/; s/,/, /g" <<<"$*"
}
and_list() { joined_list and "$@"; }
