# Under an X server without a D-Bus session bus (DBUS_SESSION_BUS_ADDRESS unset), opening the
# window starts no bus: a dbus-launch first on the PATH notes each start, and there is none.
# Needs xvfb-run: SDL's offscreen driver never asks for the bus.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/bin)
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(STATUS "no xvfb-run: nothing to check")
  return()
endif()
file(WRITE ${WORK}/bin/dbus-launch "#!/bin/sh\necho \"$@\" >> '${WORK}/started'\nexit 1\n")
file(CHMOD ${WORK}/bin/dbus-launch PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DBUS_SESSION_BUS_ADDRESS --unset=SDL_VIDEODRIVER
                        "PATH=${WORK}/bin:$ENV{PATH}"
                        ${XVFB_RUN} -a -s "-screen 0 640x360x24"
                        ${YANDREL} --max-frames 3 --data-dir ${WORK} --seed 1 --size 640x360
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "Desktop window")
  message(FATAL_ERROR "the windowed run failed (${rc}):\n${out}\n${err}")
endif()
if(EXISTS ${WORK}/started)
  file(READ ${WORK}/started started)
  message(FATAL_ERROR "opening the window started a D-Bus session bus (dbus-launch ${started})")
endif()
