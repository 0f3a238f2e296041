# fw_add_gtest(NAME SOURCES ... LIBS ...): a GoogleTest executable. Natively
# every test case becomes a CTest test; the Windows build registers one CTest
# test per executable, run under Wine through the cross-compiling emulator,
# since listing the cases would start Wine once more for each executable.
function(fw_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES)
  endif()
endfunction()

if(CMAKE_CROSSCOMPILING)
  # Debian ships GoogleTest as sources too; the Windows build compiles them.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
