# `make run` (as make would run it, without running it): it builds the game's own target and
# nothing else, installs no npm package (the web targets do), starts the game the normal way
# (no start switch), ARGS adds options, and RUN_ARGS sets the start.
set(MAKE_RUN env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS -u ARGS -u RUN_ARGS make --no-print-directory -n -C ${SOURCE}
    run BUILD_DIR=out JOBS=1)
function(dry_run out)
  execute_process(COMMAND ${MAKE_RUN} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "make -n run ${ARGN} failed (${rc}):\n${text}\n${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

dry_run(plain)
string(REGEX MATCHALL "cmake --build [^\n]*" builds "${plain}")
if(NOT builds STREQUAL "cmake --build out -j 1 --target yandrel")
  message(FATAL_ERROR "make run should build the game's target alone, it runs:\n${plain}")
endif()
# setup.sh asks the npm registry only with --web (tests/make/setup_npm.cmake).
string(REGEX MATCHALL "tools/setup.sh[^\n]*" setups "${plain}")
if(NOT setups STREQUAL "tools/setup.sh")
  message(FATAL_ERROR "make run should install the Debian packages alone, it runs:\n${plain}")
endif()
foreach(target web test-web bench-web)
  execute_process(COMMAND env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make --no-print-directory -n -C ${SOURCE} ${target}
                          BUILD_DIR=out WEB_BUILD_DIR=out-web JOBS=1
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT text MATCHES "(^|\n)tools/setup.sh --web\n")
    message(FATAL_ERROR "make ${target} should install the npm packages of web/ (${rc}):\n${text}\n${err}")
  endif()
endforeach()
if(NOT plain MATCHES "\nout/yandrel *\n")
  message(FATAL_ERROR "make run should start the game the normal way:\n${plain}")
endif()

dry_run(added "ARGS=--headless --max-frames 300")
if(NOT added MATCHES "\nout/yandrel +--headless --max-frames 300\n")
  message(FATAL_ERROR "ARGS should add to the defaults:\n${added}")
endif()

dry_run(replaced "RUN_ARGS=--headless")
if(NOT replaced MATCHES "\nout/yandrel --headless *\n")
  message(FATAL_ERROR "RUN_ARGS should replace the defaults:\n${replaced}")
endif()
