# `explore --json` on a small story whose endings, choices, consequences and words are known
# (tests/data/explore-json): the whole object must be the expected one, and the story, with its
# tutorial decision as the rules want it, must validate without a fault or a warning about it.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_directory ${BASE} ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_directory ${FIXTURE}/story ${WORK})
execute_process(COMMAND ${TOOL} validate --content ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR err MATCHES "tutorial's decision")
  message(FATAL_ERROR "validate: exit code ${rc}\n${out}${err}")
endif()
execute_process(COMMAND ${TOOL} explore --content ${WORK} --json RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "explore --json: exit code ${rc}\n${err}")
endif()
file(READ ${FIXTURE}/expected.json expected)
string(JSON same EQUAL "${out}" "${expected}")
if(NOT same)
  message(FATAL_ERROR "explore --json printed\n${out}\nand the fixture wants\n${expected}")
endif()
