# The game plays the frozen story of the rule tests (-DFIXTURE, tests/data/story-fixture).
# A story level autosaves as it starts: a run killed in the first level, its pause menu never
# opened, is continued on that level from the load screen of the next start.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${PROFILE_TOOL} write ${WORK}/data/profile.DATA
                        "{\"HasAcceptedGdpr\":true,\"HasChosenLanguage\":true,\"ChosenLanguage\":2}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the profile could not be written (${rc})")
endif()
execute_process(COMMAND sh -c "\"$0\" --headless --content \"$4\" --seed 3 --frame-time 0.0001 --data-dir \"$1\" --script \"$2\" \
                               > \"$3\" 2>/dev/null & pid=$!; sleep 3; kill -KILL $pid; wait $pid; exit 0"
                        ${YANDREL} ${WORK}/data ${SOURCE}/in_level.yscript ${WORK}/killed.txt ${FIXTURE}
                RESULT_VARIABLE rc)
file(READ ${WORK}/killed.txt killed)
if(NOT killed MATCHES "AutosaveMark/Plate/Label active=true[^\n]*text=\"Saved\"")
  message(FATAL_ERROR "the killed run showed no autosave mark:\n${killed}")
endif()
execute_process(COMMAND ${YANDREL} --headless --content ${FIXTURE} --data-dir ${WORK}/data --script ${SOURCE}/continue_autosave.yscript
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "sprite=Lvl_001A")
  message(FATAL_ERROR "the start after the killed run did not continue the autosave (${rc}):\n${out}\n${err}")
endif()
