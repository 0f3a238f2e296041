# What `soi-table source --tables DIR` prints of the tables' record, one fact
# a line: a name, a tab, the value ("origin", "stand-in", "comments",
# "tables", "record", then for each table its year's origin, "origin-2023",
# and a line for its file and its published file).
#
# fw_read_table_source(TEXT PREFIX) sets in the caller's scope PREFIX<name>
# to the value of each line; of names that repeat, the last.
function(fw_read_table_source text prefix)
  string(REGEX REPLACE "\n$" "" lines "${text}")
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([a-z0-9-]+)\t(.*)$")
      set(${prefix}${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
