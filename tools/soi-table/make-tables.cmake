# Makes a table file for every year of the application's years table in
# TABLE_DIR, writes their record and checks them against it; run by the build
# on every pass. Work is redone only when the tool or an input is newer than
# what it made, or when the kind of the tables' source changed. The tool
# holds every fact of the tables and of their record; this script only asks.
#   TOOL        the soi-table executable
#   DATA_DIR    where the published CSV files would be; when every year's is
#               there, each is verified against the years table before it is
#               converted, and a file that is not the published one stops the
#               build unless FW_ACCEPT_UNVERIFIED=1 is in the environment;
#               some years' files without the others' stop it too
#   WORK_DIR    where the stand-in CSV files go
#   TABLE_DIR   where the tables, their record and tax-years.txt (the tool's
#               list of years) go

function(run_tool)
  execute_process(COMMAND "${TOOL}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Sets FACT_<name> in the caller's scope for each line of `soi-table source`,
# or nothing when TABLE_DIR has no record yet or one that cannot be used;
# RECORD_PROBLEM to what is wrong with one that is there.
macro(read_record_facts)
  run_tool(source --tables "${TABLE_DIR}")
  set(RECORD_PROBLEM "")
  if(status EQUAL 0)
    fw_read_table_source("${out}" FACT_)
  elseif(NOT err MATCHES "no record of the tables there")
    set(RECORD_PROBLEM "${err}")
  endif()
endmacro()

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/FwTaxYearLines.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/FwTableSource.cmake")
run_tool(years)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "soi-table years failed:\n${err}")
endif()
set(year_list "${out}")
fw_read_tax_year_lines("${out}")
set(present "")
set(missing "")
foreach(year IN LISTS FW_TAX_YEARS)
  set(csv_${year} "${DATA_DIR}/${FW_TAX_YEAR_${year}_PUBLISHED}")
  if(EXISTS "${csv_${year}}")
    list(APPEND present "${csv_${year}}")
  else()
    list(APPEND missing "${csv_${year}}")
  endif()
endforeach()
# Some years' published files without the others' would give tables of two
# origins in one build: neither kind is made until the files agree.
if(present AND missing)
  list(JOIN missing " and " missing_text)
  list(JOIN present " and " present_text)
  message(FATAL_ERROR "${missing_text} is missing, while ${present_text} is there: fetch the published files "
    "with tools/fetch-published.sh, or remove ${present_text} to build synthetic stand-in tables instead.")
endif()
if(present)
  set(stand_in 0)
else()
  set(stand_in 1)
endif()

file(MAKE_DIRECTORY "${TABLE_DIR}" "${WORK_DIR}")
read_record_facts()
if(RECORD_PROBLEM)
  message(NOTICE "${RECORD_PROBLEM}Making every table and its record again.")
endif()
# Tables of no record, a damaged one or one of the other kind of source are
# made anew, and recorded afresh; otherwise a table is recorded again,
# alone, when it is converted or when the record lacks it.
set(remake_all FALSE)
if(NOT DEFINED FACT_stand-in OR NOT FACT_stand-in STREQUAL stand_in)
  set(remake_all TRUE)
endif()
set(record_years "")
foreach(year IN LISTS FW_TAX_YEARS)
  if(NOT " ${FACT_tables} " MATCHES " ${FW_TAX_YEAR_${year}_TABLE} ")
    list(APPEND record_years ${year})
  endif()
endforeach()

foreach(year IN LISTS FW_TAX_YEARS)
  if(stand_in)
    set(csv_${year} "${WORK_DIR}/${FW_TAX_YEAR_${year}_PUBLISHED}")
    if(NOT EXISTS "${csv_${year}}" OR "${TOOL}" IS_NEWER_THAN "${csv_${year}}")
      run_tool(synth --year ${year} "${csv_${year}}")
      if(NOT status EQUAL 0)
        file(REMOVE "${csv_${year}}")
        message(FATAL_ERROR "soi-table synth --year ${year} failed:\n${err}")
      endif()
    endif()
  endif()

  set(table "${TABLE_DIR}/${FW_TAX_YEAR_${year}_TABLE}")
  if(NOT EXISTS "${table}" OR remake_all
     OR "${TOOL}" IS_NEWER_THAN "${table}" OR "${csv_${year}}" IS_NEWER_THAN "${table}")
    if(NOT stand_in)
      run_tool(verify --year ${year} "${csv_${year}}")
      if(NOT status EQUAL 0)
        if(NOT "$ENV{FW_ACCEPT_UNVERIFIED}" STREQUAL "1")
          message(FATAL_ERROR "${err}")
        endif()
        message(WARNING "FW_ACCEPT_UNVERIFIED=1: converting it all the same, as published, unverified.\n${err}")
      endif()
    endif()
    run_tool(convert --year ${year} "${csv_${year}}" "${table}")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "soi-table convert --year ${year} failed:\n${err}")
    endif()
    list(APPEND record_years ${year})
  endif()
endforeach()

# `record` converts each published file again and records it only when it
# gives the table's very bytes.
if(stand_in)
  set(recorded_from "")
else()
  set(recorded_from "${DATA_DIR}")
endif()
list(REMOVE_DUPLICATES record_years)
if(remake_all)
  run_tool(record --tables "${TABLE_DIR}" ${recorded_from})
  set(record_years ${FW_TAX_YEARS})
else()
  foreach(year IN LISTS record_years)
    run_tool(record --year ${year} --tables "${TABLE_DIR}" ${recorded_from})
    if(NOT status EQUAL 0)
      break()
    endif()
  endforeach()
endif()
if(record_years AND NOT status EQUAL 0)
  message(FATAL_ERROR "soi-table record failed:\n${err}")
endif()

# A table is checked against its record whenever it, its record or the tool
# changed since its last check; what check printed then is kept beside the
# stand-in files as the proof.
foreach(year IN LISTS FW_TAX_YEARS)
  set(table "${TABLE_DIR}/${FW_TAX_YEAR_${year}_TABLE}")
  set(checked "${WORK_DIR}/${FW_TAX_YEAR_${year}_TABLE}-check.txt")
  list(FIND record_years ${year} recorded_now)
  if(EXISTS "${checked}" AND NOT "${table}" IS_NEWER_THAN "${checked}" AND NOT "${TOOL}" IS_NEWER_THAN "${checked}"
     AND NOT "${FACT_record}" IS_NEWER_THAN "${checked}" AND recorded_now EQUAL -1)
    continue()
  endif()
  file(REMOVE "${checked}")
  run_tool(check --year ${year} "${table}")
  if(NOT status EQUAL 0)
    # A table that breaks a rule, or no longer matches its record, must not
    # be embedded by the next build, which makes it again.
    file(REMOVE "${table}")
    message(FATAL_ERROR "soi-table check --year ${year} failed for ${table}:\n${err}")
  endif()
  file(WRITE "${checked}" "${out}")
endforeach()

# Written only when it changes: the Windows build reconfigures when it does.
set(years_file "${TABLE_DIR}/tax-years.txt")
set(previous_years "")
if(EXISTS "${years_file}")
  file(READ "${years_file}" previous_years)
endif()
if(NOT previous_years STREQUAL year_list)
  file(WRITE "${years_file}" "${year_list}")
endif()
read_record_facts()
if(stand_in)
  message("Tables: synthetic stand-ins (no published files in ${DATA_DIR}), checked")
else()
  message("Tables: ${FACT_origin} files from ${DATA_DIR}, checked")
endif()
