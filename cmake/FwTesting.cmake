# fw_add_gtest(NAME [ONE_TEST] SOURCES ... LIBS ...): a GoogleTest executable.
# Natively every test case becomes a CTest test; the Windows build registers
# one CTest test per executable, run under Wine through the cross-compiling
# emulator, since listing the cases would start Wine once more for each
# executable. ONE_TEST makes the executable one CTest test natively too, for
# cases that share what a single process makes once at great cost.
function(fw_add_gtest name)
  cmake_parse_arguments(ARG "ONE_TEST" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(CMAKE_CROSSCOMPILING OR ARG_ONE_TEST)
    add_test(NAME ${name} COMMAND ${name})
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)
  endif()
endfunction()

# fw_add_tool_gtest(NAME [ONE_TEST] SOURCES ... LIBS ...): a GoogleTest
# executable that runs the native table tool, found at SOI_TABLE_PATH, with
# the helpers of tests/support; the tool is built first.
function(fw_add_tool_gtest name)
  fw_add_gtest(${name} ${ARGN})
  target_compile_definitions(${name} PRIVATE SOI_TABLE_PATH="$<TARGET_FILE:soi-table>")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_dependencies(${name} soi-table)
endfunction()

if(CMAKE_CROSSCOMPILING)
  # Debian ships GoogleTest as sources too; the Windows build compiles them.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
