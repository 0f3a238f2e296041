# What the native table step (tools/soi-table/make-tables.cmake) made in
# FW_TABLE_DIR, for the Windows build, which embeds its tables:
#   FW_TABLES_ORIGIN     "published", "published, unverified" or "stand-in":
#                        the least certain of the tables' origins; empty
#                        before the first table build
#   FW_TABLE_ORIGIN_<year>
#                        the origin of each year's table, in the same words
#   FW_TABLES_COMMENTS   the version block's Comments text: where the tables
#                        come from, with each published file's size and SHA-256
#   FW_TAX_YEARS         the years the tables were made for, oldest first, as
#                        the table tool lists them from the application's years table
#   FW_TAX_YEAR_<year>_RESOURCE, _MEASURES, _TABLE
#                        each year's resource id, measure count and table file
#                        (see FwTaxYearLines.cmake)
# The native tool knows the record's form, so the build asks it. The native
# build reads none of this: it makes the tables while it builds, and a
# configure step that depended on them would run again, and the table step
# with it, on every build.
include(FwTaxYearLines)
include(FwTableSource)

set(FW_TABLES_ORIGIN "")
set(FW_TABLES_COMMENTS "")
set(FW_TAX_YEARS "")
set(FW_SOI_TABLE "${CMAKE_SOURCE_DIR}/build/native/soi-table" CACHE FILEPATH
    "The native table tool, which says what the built tables are")
if(WIN32 AND EXISTS "${FW_SOI_TABLE}")
  execute_process(COMMAND "${FW_SOI_TABLE}" source --tables "${FW_TABLE_DIR}"
    RESULT_VARIABLE fw_status OUTPUT_VARIABLE fw_facts ERROR_QUIET)
  if(fw_status EQUAL 0)
    fw_read_table_source("${fw_facts}" fw_fact_)
  endif()
  if(DEFINED fw_fact_record)
    set(FW_TABLES_ORIGIN "${fw_fact_origin}")
    set(FW_TABLES_COMMENTS "${fw_fact_comments}")
    # Rewritten by a table build that changes it; whatever follows it is redone.
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${fw_fact_record}")
  endif()
  if(EXISTS "${FW_TABLE_DIR}/tax-years.txt")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY
      CMAKE_CONFIGURE_DEPENDS "${FW_TABLE_DIR}/tax-years.txt")
    file(READ "${FW_TABLE_DIR}/tax-years.txt" fw_year_lines)
    fw_read_tax_year_lines("${fw_year_lines}")
    foreach(year IN LISTS FW_TAX_YEARS)
      set(FW_TABLE_ORIGIN_${year} "${fw_fact_origin-${year}}")
    endforeach()
  endif()
endif()

# The record's hashes (tools/soi-table/tables/file_digest.cpp): SHA-256 from
# nettle, the block hashes from xxHash, both as static archives so that the
# tool stays one file to copy. Only native builds run the tool.
if(NOT WIN32)
  find_library(FW_NETTLE_LIBRARY NAMES libnettle.a nettle REQUIRED)
  find_library(FW_XXHASH_LIBRARY NAMES libxxhash.a xxhash REQUIRED)
  set(FW_TABLE_DIGEST_LIBRARIES ${FW_NETTLE_LIBRARY} ${FW_XXHASH_LIBRARY})
endif()

# fw_table_resources(LINES FILES ID PATH [ID PATH ...]): in LINES the resource
# script lines that embed the given table files as raw data under the given
# ids, in FILES the files alone (for the script's dependencies).
function(fw_table_resources lines_out files_out)
  set(lines "")
  set(files "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs id path)
    string(APPEND lines "${id} RCDATA \"${path}\"\n")
    list(APPEND files "${path}")
  endwhile()
  set(${lines_out} "${lines}" PARENT_SCOPE)
  set(${files_out} "${files}" PARENT_SCOPE)
endfunction()

# fw_table_resource_script(RC ID PATH [ID PATH ...]): writes RC, the resource
# script of a test build that embeds nothing but the given table files under
# the given ids, and has it compiled again when one of them changes.
function(fw_table_resource_script rc)
  fw_table_resources(lines files ${ARGN})
  file(CONFIGURE OUTPUT "${rc}" CONTENT "LANGUAGE 9, 1\n${lines}")
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${files}")
endfunction()

# fw_built_table_pairs(OUT): ID PATH pairs of every table the table step made.
function(fw_built_table_pairs out)
  set(pairs "")
  foreach(year IN LISTS FW_TAX_YEARS)
    list(APPEND pairs ${FW_TAX_YEAR_${year}_RESOURCE} "${FW_TABLE_DIR}/${FW_TAX_YEAR_${year}_TABLE}")
  endforeach()
  set(${out} "${pairs}" PARENT_SCOPE)
endfunction()

# fw_application_resource_files(OUT): the files that the application's
# resource script embeds (icons, manifest) or includes (headers below src/),
# read from the script itself. The resource compiler reports none of them as
# dependencies, so the script is compiled again only through this list.
function(fw_application_resource_files out)
  set(files "")
  file(STRINGS "${CMAKE_SOURCE_DIR}/resources/fernwhistle.rc.in" lines REGEX "\"@FW_RESOURCE_DIR@/|^#include \"")
  foreach(line IN LISTS lines)
    if(line MATCHES "\"@FW_RESOURCE_DIR@/([^\"]+)\"")
      list(APPEND files "${CMAKE_SOURCE_DIR}/resources/${CMAKE_MATCH_1}")
    elseif(line MATCHES "^#include \"([^\"]+)\"")
      list(APPEND files "${CMAKE_SOURCE_DIR}/src/${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# fw_application_resource_script(RC ID PATH [ID PATH ...]): writes RC, the
# application's resource script with the given tables embedded, and has it
# compiled again when a table or any other file it names changes. The version
# block takes FW_FILE_FLAGS and FW_SPECIAL_BUILD from the caller, and
# FW_PRODUCT_VERSION when the caller gives one (a release's).
function(fw_application_resource_script rc)
  fw_table_resources(FW_TABLE_RESOURCES table_files ${ARGN})
  if(NOT DEFINED FW_PRODUCT_VERSION)
    set(FW_PRODUCT_VERSION "${PROJECT_VERSION}")
  endif()
  set(FW_RESOURCE_DIR "${CMAKE_SOURCE_DIR}/resources")
  configure_file("${FW_RESOURCE_DIR}/fernwhistle.rc.in" "${rc}" @ONLY)
  fw_application_resource_files(named)
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${table_files};${named}")
endfunction()

# fw_add_application_variant(NAME TABLES ID PATH ... [SOURCES ...]): the
# application built as NAME from its own objects and libraries, with the
# given tables embedded in place of the built ones and any extra sources.
# The version block takes FW_FILE_FLAGS and FW_SPECIAL_BUILD from the caller
# and FW_TABLES_COMMENTS from above. Fernwhistle's property FW_VARIANTS lists
# every variant.
function(fw_add_application_variant name)
  cmake_parse_arguments(ARG "" "" "TABLES;SOURCES" ${ARGN})
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${name}.rc")
  fw_application_resource_script("${rc}" ${ARG_TABLES})
  add_executable(${name} WIN32 "$<FILTER:$<TARGET_OBJECTS:Fernwhistle>,EXCLUDE,[.]rc[.]res$>" ${ARG_SOURCES} "${rc}")
  target_link_libraries(${name} PRIVATE "$<TARGET_PROPERTY:Fernwhistle,LINK_LIBRARIES>")
  target_link_options(${name} PRIVATE "$<TARGET_PROPERTY:Fernwhistle,LINK_OPTIONS>")
  add_dependencies(${name} Fernwhistle)
  set_property(TARGET Fernwhistle APPEND PROPERTY FW_VARIANTS ${name})
endfunction()
