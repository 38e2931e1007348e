# tools/setup.sh installs the npm packages of web/ only when asked (--web): a copy of it runs
# with stand-ins for dpkg-query (every Debian package installed) and npm (writes down how it
# was called), once plainly and once with --web, and an unknown option is refused.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tree/web ${WORK}/bin)
file(COPY ${SOURCE}/tools/setup.sh ${SOURCE}/tools/debian-packages.txt DESTINATION ${WORK}/tree/tools)
file(COPY ${SOURCE}/web/package-lock.json DESTINATION ${WORK}/tree/web)
file(WRITE ${WORK}/bin/dpkg-query "#!/bin/sh\nprintf 'install ok installed'\n")
file(WRITE ${WORK}/bin/npm "#!/bin/sh\necho \"npm $*\" >> '${WORK}/npm-calls'\n")
file(CHMOD ${WORK}/bin/dpkg-query ${WORK}/bin/npm PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(run_setup out_rc)
  execute_process(COMMAND env PATH=${WORK}/bin:$ENV{PATH} ${WORK}/tree/tools/setup.sh ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(setup_output "${text}${err}" PARENT_SCOPE)
endfunction()

run_setup(rc)
if(NOT rc EQUAL 0 OR EXISTS ${WORK}/npm-calls)
  file(READ ${WORK}/npm-calls calls)
  message(FATAL_ERROR "setup.sh without --web should not call npm (${rc}):\n${setup_output}\n${calls}")
endif()

run_setup(rc --web)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/npm-calls)
  message(FATAL_ERROR "setup.sh --web should install the npm packages of web/ (${rc}):\n${setup_output}")
endif()
file(READ ${WORK}/npm-calls calls)
if(NOT calls MATCHES "^npm ci ")
  message(FATAL_ERROR "setup.sh --web should run npm ci, it ran:\n${calls}")
endif()

run_setup(rc --webb)
if(rc EQUAL 0 OR NOT setup_output MATCHES "unknown option --webb")
  message(FATAL_ERROR "setup.sh should refuse an unknown option (${rc}):\n${setup_output}")
endif()
