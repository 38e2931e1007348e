# Started for a person (no --headless) on a machine without a display, the game says once that
# it has no window and plays on headless, instead of opening a window nobody can see; nothing
# but the game's own lines reaches the terminal.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        ${YANDREL} --level Lvl_999A --max-frames 3 --data-dir ${WORK} --seed 1
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run without a display failed (${rc}):\n${out}\n${err}")
endif()
string(REGEX MATCHALL "running headless" notes "${err}")
list(LENGTH notes count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one note that the game runs headless, got ${count}:\n${err}")
endif()
if(NOT err MATCHES "no display" OR NOT err MATCHES "Backend headless" OR err MATCHES "Desktop window")
  message(FATAL_ERROR "without a display the game should say so and run headless:\n${err}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/own_lines.cmake)
expect_own_lines("${err}" "the run without a display")
