# What the native table step (tools/soi-table/make-tables.cmake) left in
# FW_TABLE_DIR, for the builds that embed or describe its tables:
#   FW_TABLE_SOURCE   "published" or "synthetic"; empty before the first table build
#   FW_TAX_YEARS      the years the tables were made for, oldest first, as the
#                     table tool lists them from the application's years table
#   FW_TAX_YEAR_<year>_RESOURCE, FW_TAX_YEAR_<year>_MEASURES
#                     the resource id and the measure count of each year
# Each table of year Y is FW_TABLE_DIR/soiY.bin.
set(FW_TABLE_SOURCE "")
set(FW_TAX_YEARS "")
foreach(name table-source.txt tax-years.txt)
  if(EXISTS "${FW_TABLE_DIR}/${name}")
    # Rewritten by a table build that changes it; whatever follows it is redone.
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${FW_TABLE_DIR}/${name}")
  endif()
endforeach()
if(EXISTS "${FW_TABLE_DIR}/table-source.txt")
  file(STRINGS "${FW_TABLE_DIR}/table-source.txt" FW_TABLE_SOURCE LIMIT_COUNT 1)
  string(STRIP "${FW_TABLE_SOURCE}" FW_TABLE_SOURCE)
endif()
if(EXISTS "${FW_TABLE_DIR}/tax-years.txt")
  # One line per year: year, resource id, measure count, published file (tab-separated).
  file(STRINGS "${FW_TABLE_DIR}/tax-years.txt" fw_year_lines)
  foreach(line IN LISTS fw_year_lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 year)
    list(GET fields 1 FW_TAX_YEAR_${year}_RESOURCE)
    list(GET fields 2 FW_TAX_YEAR_${year}_MEASURES)
    list(APPEND FW_TAX_YEARS ${year})
  endforeach()
endif()

# fw_table_resource_lines(OUT ID PATH [ID PATH ...]): the resource script
# lines that embed the given table files as raw data under the given ids.
function(fw_table_resource_lines out)
  set(lines "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs id path)
    string(APPEND lines "${id} RCDATA \"${path}\"\n")
  endwhile()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# fw_built_table_pairs(OUT): ID PATH pairs of every table the table step made.
function(fw_built_table_pairs out)
  set(pairs "")
  foreach(year IN LISTS FW_TAX_YEARS)
    list(APPEND pairs ${FW_TAX_YEAR_${year}_RESOURCE} "${FW_TABLE_DIR}/soi${year}.bin")
  endforeach()
  set(${out} "${pairs}" PARENT_SCOPE)
endfunction()

# fw_table_pair_files(OUT ID PATH [ID PATH ...]): the paths alone, for the
# dependencies of a resource script.
function(fw_table_pair_files out)
  set(files "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs id path)
    list(APPEND files "${path}")
  endwhile()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()
