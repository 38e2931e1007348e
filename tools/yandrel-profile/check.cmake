# Runs yandrel-profile on every reference profile: `show` must give the fields of NAME.json,
# `write` of that output must read back the same, and for the lists a game save makes
# (capacity = count, version 0) it must give the reference bytes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expected_rc)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "yandrel-profile ${ARGN}: exit code ${rc}, expected ${expected_rc}\n${out}${err}")
  endif()
  string(STRIP "${out}" out)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

file(GLOB references ${REFERENCE_DIR}/*.DATA)
list(LENGTH references count)
if(count EQUAL 0)
  message(FATAL_ERROR "no reference profiles in ${REFERENCE_DIR}")
endif()

set(compared 0)
foreach(reference ${references})
  get_filename_component(name ${reference} NAME_WE)
  file(READ ${REFERENCE_DIR}/${name}.json case)
  string(JSON fields GET "${case}" fields)
  string(JSON list_type TYPE "${case}" list_capacity)
  string(JSON capacity GET "${case}" list_capacity)
  string(JSON version GET "${case}" list_version)
  string(JSON count GET "${case}" list_count)

  run(0 show ${reference})
  string(JSON same EQUAL "${out}" "${fields}")
  if(NOT same)
    message(FATAL_ERROR "show ${name}: ${out}\nexpected the fields of ${name}.json: ${fields}")
  endif()

  set(shown "${out}")
  run(0 write ${WORK}/${name}.DATA "${shown}")
  run(0 show ${WORK}/${name}.DATA)
  string(JSON same EQUAL "${out}" "${shown}")
  if(NOT same)
    message(FATAL_ERROR "write ${name} read back as ${out}, expected ${shown}")
  endif()
  set(game_made FALSE)
  if(list_type STREQUAL "NULL")
    set(game_made TRUE)
  elseif(capacity EQUAL count AND version EQUAL 0)
    set(game_made TRUE)
  endif()
  if(game_made)
    math(EXPR compared "${compared} + 1")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${reference} ${WORK}/${name}.DATA RESULT_VARIABLE differ)
    if(differ)
      message(FATAL_ERROR "write ${name} did not reproduce the reference bytes")
    endif()
  endif()
endforeach()

# 01, 02 (no list), 12 and 13 (copied lists) at least.
if(compared LESS 4)
  message(FATAL_ERROR "only ${compared} reference files were compared byte for byte")
endif()

# The exact form of one line: fields in file order, the language as its number.
run(0 show ${REFERENCE_DIR}/16_null_entry.DATA)
set(expected [[{"HasAcceptedGdpr":true,"HasChosenLanguage":true,"ChosenLanguage":2,"HasSavedInTutorial":false,"SavedLevelId":"Lvl_002B","AcceptedDecisionsId":["dec_000",null,"dec_002"]}]])
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "show 16_null_entry gave\n${out}\nexpected\n${expected}")
endif()

# Failures: not a profile, bad JSON, wrong usage.
run(1 show ${REFERENCE_DIR}/README.md)
run(1 show ${WORK}/missing.DATA)
run(1 write ${WORK}/bad.DATA "{\"HasAcceptedGdpr\":")
run(1 write ${WORK}/bad.DATA "{\"ChosenLanguage\":7}")
run(1 write ${WORK}/bad.DATA "{\"Volume\":1}")
if(EXISTS ${WORK}/bad.DATA)
  message(FATAL_ERROR "a rejected write left ${WORK}/bad.DATA behind")
endif()
run(2)
run(2 show)
run(2 frobnicate ${WORK}/x.DATA)

# check: a saved game against the shipped story. Each case: the profile's saved game, the
# exit code, and a text the output must contain.
set(check_cases
  [[{"SavedLevelId":"Lvl_002A","AcceptedDecisionsId":["dec_000"]}|0|can be continued]]
  [[{"SavedLevelId":"Lvl_001A","HasSavedInTutorial":true,"AcceptedDecisionsId":[]}|0|can be continued]]
  [[{"SavedLevelId":"Lvl_007C","AcceptedDecisionsId":["dec_000"]}|1|the saved level "Lvl_007C" is not a level of this story]]
  [[{"SavedLevelId":"Lvl_002","AcceptedDecisionsId":[]}|1|the saved level "Lvl_002" is not a level of this story]]
  [[{"SavedLevelId":"Lvl_003A","AcceptedDecisionsId":["dec_000",null,"dec_041"]}|1|the saved decision "dec_041" is not a decision of this story]]
  [[{"SavedLevelId":"Lvl_003A"}|0|holds no saved game]]
  # Known ids on a way the story does not take.
  [[{"SavedLevelId":"Lvl_002B","AcceptedDecisionsId":["dec_000"]}|1|the saved decisions lead from the start of a new game to Lvl_002A, not to the saved level "Lvl_002B"]]
  [[{"SavedLevelId":"Lvl_003A","AcceptedDecisionsId":["dec_000","dec_002","dec_005"]}|1|the saved decision "dec_005" (decision 3 of the save, from the start of a new game) cannot be taken on Lvl_003A]])
foreach(case IN LISTS check_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 saved)
  list(GET parts 1 rc)
  list(GET parts 2 wanted)
  run(0 write ${WORK}/check.DATA "${saved}")
  run(${rc} check ${WORK}/check.DATA --content ${CONTENT})
  string(FIND "${out}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "check of ${saved} printed\n${out}\nwithout \"${wanted}\"")
  endif()
endforeach()
# A story update that blocks every decision of the saved level for the way the save took.
# copy_directory copies whatever the timestamps say (file(COPY) may skip the overlay's file).
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_directory ${CONTENT} ${WORK}/rewired)
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_directory ${REWIRED}/Resources ${WORK}/rewired/Resources)
run(0 write ${WORK}/check.DATA [[{"SavedLevelId":"Lvl_003A","AcceptedDecisionsId":["dec_000","dec_002"]}]])
run(0 check ${WORK}/check.DATA --content ${CONTENT})
run(1 check ${WORK}/check.DATA --content ${WORK}/rewired)
string(FIND "${out}" "no decision can be taken on the saved level \"Lvl_003A\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "check of a save stranded by a re-wired story printed\n${out}")
endif()
# A story that cannot be read cannot continue anything; a file that is no profile is refused.
run(0 write ${WORK}/check.DATA [[{"SavedLevelId":"Lvl_002A","AcceptedDecisionsId":[]}]])
run(1 check ${WORK}/check.DATA --content ${WORK}/no-content)
run(1 check ${REFERENCE_DIR}/README.md --content ${CONTENT})
run(2 check ${WORK}/check.DATA --content)
