# cmake -DNINJA=... -DBUILD_DIR=... -DTARGETS=a|b -DFILES=x|y -P this file:
# fails unless every target's build graph holds every file, so that a change
# of any of them (an icon, the manifest) rebuilds every target.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" targets "${TARGETS}")
string(REPLACE "|" ";" files "${FILES}")
list(LENGTH targets target_count)
if(target_count LESS 2)
  message(FATAL_ERROR "expected the application and its variants, got: ${targets}")
endif()
foreach(target IN LISTS targets)
  execute_process(COMMAND "${NINJA}" -C "${BUILD_DIR}" -t inputs "${target}"
    OUTPUT_VARIABLE inputs RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ninja cannot list the inputs of ${target}")
  endif()
  string(REPLACE "\n" ";" inputs "${inputs}")
  foreach(file IN LISTS files)
    if(NOT file IN_LIST inputs)
      message(SEND_ERROR "${target} is not rebuilt when ${file} changes")
    endif()
  endforeach()
endforeach()
