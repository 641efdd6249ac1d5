# Checks that building one program builds its whole program folder: the commands that Ninja
# would run to build PROGRAM from nothing make every file of FILES (absolute paths, separated
# by "|"). Run with cmake -P; fails with the files that would be missing.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands ${PROGRAM}
  OUTPUT_VARIABLE commands RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ninja -t commands ${PROGRAM} failed: ${result}")
endif()
string(REPLACE "|" ";" files "${FILES}")
set(missing "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH relative ${BUILD_DIR} ${file})
  string(FIND "${commands}" " -o ${relative} " at)
  if(at EQUAL -1)
    list(APPEND missing ${relative})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "building ${PROGRAM} alone does not build ${missing}")
endif()
