# `make run` (as make would run it, without running it): it builds the game's own target and
# nothing else, starts the game the normal way (no start switch), ARGS adds options, and RUN_ARGS
# sets the start.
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
