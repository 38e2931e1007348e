# The game plays the frozen story of the rule tests (-DFIXTURE, tests/data/story-fixture).
# A run killed with SIGKILL leaves its recording; the next start offers its report in a window
# on its first screen, whose Save report writes it, and the report replays headless through the same events the killed run
# printed (and perhaps a few more: its last frame may have been recorded but not finished).
# Its frames are short, so that two seconds of a fast headless run stay under the bound.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND sh -c "\"$0\" --headless --content \"$4\" --new-game --seed 3 --frame-time 0.0001 --trace-events --data-dir \"$1\" --script \"$2\" \
                               > \"$3\" 2>/dev/null & pid=$!; sleep 2; kill -KILL $pid; wait $pid; exit 0"
                        ${YANDREL} ${WORK}/data ${SOURCE}/killed.yscript ${WORK}/killed.txt ${FIXTURE}
                RESULT_VARIABLE rc)
file(READ ${WORK}/killed.txt killed)
if(NOT killed MATCHES "OnScreenStarted")
  message(FATAL_ERROR "the killed run printed no events:\n${killed}")
endif()
execute_process(COMMAND ${YANDREL} --headless --content ${FIXTURE} --data-dir ${WORK}/data --script ${SOURCE}/save_report.yscript
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB reports ${WORK}/data/reports/yandrel-report-*.yscript)
list(LENGTH reports count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "the start after the killed run saved no report from its window (${rc}):\n${out}\n${err}")
endif()
set(report ${reports})
file(READ ${report} text)
if(NOT text MATCHES "\nrecording 1\n" OR NOT text MATCHES "# log info: Random seed 3")
  message(FATAL_ERROR "the report lacks the recording or the log:\n${report}")
endif()
execute_process(COMMAND ${YANDREL} --headless --content ${FIXTURE} --trace-events --data-dir ${WORK}/replay --script ${report}
                RESULT_VARIABLE rc OUTPUT_VARIABLE replayed ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the report did not replay (${rc}):\n${err}")
endif()
string(REGEX MATCHALL "\\[event\\][^\n]*" a "${killed}")
string(REGEX MATCHALL "\\[event\\][^\n]*" b "${replayed}")
list(LENGTH a count)
list(SUBLIST b 0 ${count} head)
if(NOT "${a}" STREQUAL "${head}")
  message(FATAL_ERROR "the replay went elsewhere:\nkilled: ${a}\nreplay: ${b}")
endif()
# The report was taken: the start after this one offers nothing.
if(EXISTS ${WORK}/data/crashed-run)
  message(FATAL_ERROR "the saved report's recording was kept")
endif()
