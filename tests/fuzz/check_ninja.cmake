# Configures the whole project with the Ninja generator into WORK and loads the manifest with
# a dry run (nothing is built). Custom commands like the fuzzers' are easy to get wrong for
# Ninja, which refuses a manifest where a file and a target share one path.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G Ninja -DCMAKE_MAKE_PROGRAM=${NINJA}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring with the Ninja generator failed:\n${out}")
endif()
execute_process(COMMAND ${NINJA} -C ${WORK} -n RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ninja does not accept the manifest:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
