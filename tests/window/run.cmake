# Runs the real game in a window on a small scene: under Xvfb when xvfb-run is installed,
# otherwise in SDL's offscreen window. Checks that the script passed, that both pictures
# (the script's screenshot and --screenshot-at) were written, and that only the game itself
# wrote to the terminal.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
find_program(XVFB_RUN xvfb-run)
set(GAME ${YANDREL} --content ${SOURCE}/content --script ${SOURCE}/window.yscript --data-dir ${WORK} --seed 1 --size 640x360
         --screenshot-at 0.05 early.png)
if(XVFB_RUN)
  execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${GAME} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ${GAME} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the windowed run failed (${rc}):\n${out}\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "Desktop window")
  message(FATAL_ERROR "the game did not open a window:\n${out}\n${err}")
endif()
# Where the machine has no sound card the game's one warning says so; ALSA and OpenAL keep quiet.
include(${CMAKE_CURRENT_LIST_DIR}/own_lines.cmake)
expect_own_lines("${err}" "the windowed run")
foreach(picture window.png early.png)
  if(NOT EXISTS ${WORK}/${picture})
    message(FATAL_ERROR "${picture} was not written")
  endif()
  file(SIZE ${WORK}/${picture} size)
  file(READ ${WORK}/${picture} header LIMIT 8 HEX)
  if(NOT header STREQUAL "89504e470d0a1a0a" OR size LESS 1000)
    message(FATAL_ERROR "${picture} is no picture of the frame")
  endif()
endforeach()
