# What the game maps, as the dynamic loader reports it (LD_DEBUG=files: every library it
# loads, linked or opened later): a headless run to the first screen maps the C and C++
# runtime alone; the network library comes when the first report leaves and the window
# backend (with SDL, GL and OpenAL) when a window opens.
cmake_policy(SET CMP0057 NEW)  # IN_LIST
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# run(NAME OUT_LIBRARIES OUT_STDERR [ENV VAR=VALUE...] [ARGS OPTION...]): the game's run with
# the libraries it loaded, in order.
function(run name libraries_var err_var)
  cmake_parse_arguments(PARSE_ARGV 3 RUN "" "" "ENV;ARGS")
  file(MAKE_DIRECTORY ${WORK}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${RUN_ENV}
                          ${YANDREL} --max-frames 3 --data-dir ${WORK}/${name} --seed 1 ${RUN_ARGS}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} run failed (${rc}):\n${err}")
  endif()
  string(REGEX MATCHALL "file=[^ ]+ \\[0\\]" lines "${err}")
  set(libraries "")
  foreach(line ${lines})
    string(REGEX REPLACE "file=([^ ]+) .*" "\\1" library "${line}")
    list(APPEND libraries ${library})
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  set(${libraries_var} "${libraries}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()

# A headless run: the game and the C and C++ runtime, nothing else.
run(headless libraries err ENV --unset=YANDREL_ANALYTICS_TOKEN --unset=YANDREL_ACTIVATION_APP_ID ARGS --headless)
if(NOT err MATCHES "scene 1 \"Language\" loaded")
  message(FATAL_ERROR "the headless run did not reach the first screen:\n${err}")
endif()
set(runtime libc.so.6 libm.so.6 libstdc++.so.6 libgcc_s.so.1)
set(others ${libraries})
list(REMOVE_ITEM others ${runtime})
if(others)
  message(FATAL_ERROR "a headless run to the first screen mapped more than the C and C++ runtime: ${others}")
endif()

# With the activation report configured (to a closed port of this machine), libcurl is opened
# once the game runs, not with it.
run(report libraries err ENV YANDREL_ACTIVATION_APP_ID=1234567890 YANDREL_ACTIVATION_APP_TOKEN=token
    YANDREL_ACTIVATION_URL=http://127.0.0.1:9 ARGS --headless)
string(FIND "${err}" "scene 0 \"Init\" loaded" started)
string(FIND "${err}" "file=libcurl.so.4 [0];  dynamically loaded" curl)
if(curl EQUAL -1 OR started EQUAL -1 OR curl LESS started)
  message(FATAL_ERROR "with a report to send, libcurl should be opened after the start (start at ${started}, curl at ${curl}):\n${err}")
endif()

# A window (SDL's offscreen driver, no display needed) opens the backend, which brings SDL;
# without the backend beside it the game says why and plays on headless.
if(WINDOW)
  file(COPY ${YANDREL} DESTINATION ${WORK}/alone)
  get_filename_component(name ${YANDREL} NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
                          ${WORK}/alone/${name} --max-frames 3 --data-dir ${WORK}/alone --seed 1
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err MATCHES "yandrel-desktop.so cannot be loaded" OR NOT err MATCHES "running headless")
    message(FATAL_ERROR "without its window backend the game should say so and run headless (${rc}):\n${err}")
  endif()

  run(window libraries err ENV SDL_VIDEODRIVER=offscreen)
  if(NOT err MATCHES "Desktop window" OR NOT err MATCHES "yandrel-desktop.so \\[0\\];  dynamically loaded"
     OR NOT "libSDL2-2.0.so.0" IN_LIST libraries)
    message(FATAL_ERROR "a windowed run should open the backend module with SDL:\n${err}")
  endif()
endif()
