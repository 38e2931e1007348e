# Runs one play-through script against the real game, headless, in a fresh data folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${YANDREL} --headless --script ${SCRIPT} --data-dir ${WORK} --seed 1
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "play-through ${SCRIPT} failed with exit code ${rc}")
endif()
