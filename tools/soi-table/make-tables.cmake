# Makes a table file for every year of the application's years table in
# TABLE_DIR and checks them; run by the build on every pass. Work is redone
# only when the tool or an input is newer than what it made, or when the
# source of the tables changed.
#   TOOL        the soi-table executable
#   DATA_DIR    where the published CSV files would be
#   WORK_DIR    where the stand-in CSV files go
#   TABLE_DIR   where soiYEAR.bin for each year, table-source.txt and
#               tax-years.txt (the tool's list of years) go

function(run_tool)
  execute_process(COMMAND "${TOOL}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/FwTaxYearLines.cmake")
run_tool(years)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "soi-table years failed:\n${err}")
endif()
set(year_list "${out}")
fw_read_tax_year_lines("${out}")
set(source published)
foreach(year IN LISTS FW_TAX_YEARS)
  set(csv_${year} "${DATA_DIR}/${FW_TAX_YEAR_${year}_PUBLISHED}")
  if(NOT EXISTS "${csv_${year}}")
    set(source synthetic)
  endif()
endforeach()

file(MAKE_DIRECTORY "${TABLE_DIR}" "${WORK_DIR}")
set(source_file "${TABLE_DIR}/table-source.txt")
set(previous_source "")
if(EXISTS "${source_file}")
  file(STRINGS "${source_file}" previous_source LIMIT_COUNT 1)
endif()

foreach(year IN LISTS FW_TAX_YEARS)
  if(source STREQUAL "synthetic")
    set(csv_${year} "${WORK_DIR}/${FW_TAX_YEAR_${year}_PUBLISHED}")
    if(NOT EXISTS "${csv_${year}}" OR "${TOOL}" IS_NEWER_THAN "${csv_${year}}")
      run_tool(synth --year ${year} "${csv_${year}}")
      if(NOT status EQUAL 0)
        file(REMOVE "${csv_${year}}")
        message(FATAL_ERROR "soi-table synth --year ${year} failed:\n${err}")
      endif()
    endif()
  endif()

  set(table "${TABLE_DIR}/soi${year}.bin")
  if(NOT EXISTS "${table}" OR NOT previous_source STREQUAL source
     OR "${TOOL}" IS_NEWER_THAN "${table}" OR "${csv_${year}}" IS_NEWER_THAN "${table}")
    run_tool(convert --year ${year} "${csv_${year}}" "${table}")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "soi-table convert --year ${year} failed:\n${err}")
    endif()
  endif()

  run_tool(check --year ${year} "${table}")
  file(WRITE "${WORK_DIR}/soi${year}-check.txt" "${out}")
  if(NOT status EQUAL 0)
    # A table that breaks a rule must not be embedded by the next build.
    file(REMOVE "${table}")
    message(FATAL_ERROR "soi-table check --year ${year} failed for ${table}:\n${err}")
  endif()
endforeach()

if(NOT previous_source STREQUAL source)
  file(WRITE "${source_file}" "${source}\n")
endif()
# Written only when it changes: the Windows build reconfigures when it does.
set(years_file "${TABLE_DIR}/tax-years.txt")
set(previous_years "")
if(EXISTS "${years_file}")
  file(READ "${years_file}" previous_years)
endif()
if(NOT previous_years STREQUAL year_list)
  file(WRITE "${years_file}" "${year_list}")
endif()
if(source STREQUAL "published")
  message("Tables: published IRS SOI files from ${DATA_DIR}, checked")
else()
  message("Tables: synthetic stand-ins (no published files in ${DATA_DIR}), checked")
endif()
