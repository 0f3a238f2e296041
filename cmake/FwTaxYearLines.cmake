# The table tool's list of years, as `soi-table years` prints it and the
# table step keeps it in FW_TABLE_DIR/tax-years.txt: one line per year,
# oldest first, of tab-separated fields, which
# tools/soi-table/tables/tax_year_lines.h names in their order.
#
# fw_read_tax_year_lines(TEXT) sets in the caller's scope FW_TAX_YEARS (the
# years, oldest first) and, for each year, FW_TAX_YEAR_<year>_RESOURCE,
# FW_TAX_YEAR_<year>_MEASURES, FW_TAX_YEAR_<year>_PUBLISHED and
# FW_TAX_YEAR_<year>_TABLE.
set(FW_TAX_YEAR_LINE_NAMES "${CMAKE_CURRENT_LIST_DIR}/../tools/soi-table/tables/tax_year_lines.h")

function(fw_read_tax_year_lines text)
  file(READ "${FW_TAX_YEAR_LINE_NAMES}" names)
  string(REGEX MATCH "taxYearLineFields\\[\\] = {[^}]*}" names "${names}")
  string(REGEX MATCHALL "\"[a-z0-9-]+\"" names "${names}")
  string(REPLACE "\"" "" names "${names}")
  foreach(name year resource measures published table)
    list(FIND names ${name} at_${name})
    if(at_${name} LESS 0)
      message(FATAL_ERROR "${FW_TAX_YEAR_LINE_NAMES} names no field ${name} of the years' lines")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" lines "${text}")
  string(REPLACE "\n" ";" lines "${lines}")
  set(years "")
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields ${at_year} year)
    list(GET fields ${at_resource} resource)
    list(GET fields ${at_measures} measures)
    list(GET fields ${at_published} published)
    list(GET fields ${at_table} table)
    set(FW_TAX_YEAR_${year}_RESOURCE ${resource} PARENT_SCOPE)
    set(FW_TAX_YEAR_${year}_MEASURES ${measures} PARENT_SCOPE)
    set(FW_TAX_YEAR_${year}_PUBLISHED "${published}" PARENT_SCOPE)
    set(FW_TAX_YEAR_${year}_TABLE "${table}" PARENT_SCOPE)
    list(APPEND years ${year})
  endforeach()
  set(FW_TAX_YEARS "${years}" PARENT_SCOPE)
endfunction()
