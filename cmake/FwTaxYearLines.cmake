# The table tool's list of years, as `soi-table years` prints it and the
# table step keeps it in FW_TABLE_DIR/tax-years.txt: one line per year,
# oldest first, of tab-separated fields: year, resource id, measure count,
# published file, table file, and the published file's size, SHA-256 and
# data rows and the year's CPI-U (which the tool alone uses).
#
# fw_read_tax_year_lines(TEXT) sets in the caller's scope FW_TAX_YEARS (the
# years, oldest first) and, for each year, FW_TAX_YEAR_<year>_RESOURCE,
# FW_TAX_YEAR_<year>_MEASURES, FW_TAX_YEAR_<year>_PUBLISHED and
# FW_TAX_YEAR_<year>_TABLE.
function(fw_read_tax_year_lines text)
  string(REGEX REPLACE "\n$" "" lines "${text}")
  string(REPLACE "\n" ";" lines "${lines}")
  set(years "")
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 year)
    list(GET fields 1 resource)
    list(GET fields 2 measures)
    list(GET fields 3 published)
    list(GET fields 4 table)
    set(FW_TAX_YEAR_${year}_RESOURCE ${resource} PARENT_SCOPE)
    set(FW_TAX_YEAR_${year}_MEASURES ${measures} PARENT_SCOPE)
    set(FW_TAX_YEAR_${year}_PUBLISHED "${published}" PARENT_SCOPE)
    set(FW_TAX_YEAR_${year}_TABLE "${table}" PARENT_SCOPE)
    list(APPEND years ${year})
  endforeach()
  set(FW_TAX_YEARS "${years}" PARENT_SCOPE)
endfunction()
