# Runs one play-through script against the real game, headless, in a fresh data folder.
# The script's first lines may carry directives in comments:
#   # args: --level Lvl_999A --trace-events    extra switches for the game
#   # expect-output: TEXT                      a line of standard output contains TEXT;
#                                               the lines must appear in this order
#   # reject-output: TEXT                      no line of standard output contains TEXT
#   # expect-count: N TEXT                     exactly N lines of standard output contain TEXT
#   # expect-exit: N                           the run ends with exit code N (default 0)
#   # expect-error: TEXT                       a line of standard error contains TEXT, in order
#   # expect-error-count: N TEXT               exactly N lines of standard error contain TEXT
#   # profile: JSON                            the data folder starts with this profile, written
#                                               by yandrel-profile (-DPROFILE_TOOL) before the run
#   # restart: restart/NAME.yscript            afterwards the game starts again on the same data
#                                               folder and runs that script (paths from this
#                                               folder; several run in order); each run must
#                                               end with exit code 0, and the checks above see
#                                               the output of all runs one after the other
#   # expect-profile-file: JSON                 at the end, `yandrel-profile show` (beside the
#                                               game) prints exactly JSON for the profile file
#   # crashed-run                               the data folder holds the kept recording of a run
#                                               that ended abnormally (a stand-in), so the first
#                                               screen offers its report
#   # content: shipped                         the game plays the shipped story in content/;
#                                               without it, the frozen story of the rule tests
#                                               (-DFIXTURE, tests/data/story-fixture), and a
#                                               --content of the script's args wins over both
#   # content: variant NAME                    the fixture changed as
#                                               tests/data/story-fixture-variants/NAME says
#   # read-only-data-dir                        the game runs on a data folder (and profile file)
#                                               it may read but not write: both lose their write
#                                               permissions, and a run as root, which permissions
#                                               do not stop, drops to the user nobody
# With -DSOURCE=DIR the game runs in DIR, so that switches can name repository paths.
# A read-only folder left by an interrupted run is made writable again before it is removed.
if(EXISTS ${WORK})
  execute_process(COMMAND chmod -R u+w ${WORK})
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} lines)
set(extra_args "")
set(expected "")
set(rejected "")
set(counts "")
set(exit_code 0)
set(expected_errors "")
set(error_counts "")
set(profile_json "")
set(restarts "")
set(profile_file "")
set(read_only FALSE)
set(crashed_run FALSE)
set(shipped_story FALSE)
set(story_variant "")
foreach(line IN LISTS lines)
  if(line MATCHES "^# args: (.*)$")
    separate_arguments(more UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND extra_args ${more})
  elseif(line MATCHES "^# expect-output: (.*)$")
    list(APPEND expected "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# reject-output: (.*)$")
    list(APPEND rejected "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# expect-count: ([0-9]+) (.*)$")
    list(APPEND counts "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
  elseif(line MATCHES "^# expect-exit: ([0-9]+)$")
    set(exit_code ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# expect-error: (.*)$")
    list(APPEND expected_errors "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# expect-error-count: ([0-9]+) (.*)$")
    list(APPEND error_counts "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
  elseif(line MATCHES "^# profile: (.*)$")
    set(profile_json "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# expect-profile-file: (.*)$")
    set(profile_file "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# read-only-data-dir$")
    set(read_only TRUE)
  elseif(line MATCHES "^# content: shipped$")
    set(shipped_story TRUE)
  elseif(line MATCHES "^# content: variant ([a-z0-9-]+)$")
    set(story_variant ${CMAKE_MATCH_1})
  elseif(line MATCHES "^# crashed-run$")
    set(crashed_run TRUE)
  elseif(line MATCHES "^# restart: (.*)$")
    get_filename_component(folder ${SCRIPT} DIRECTORY)
    list(APPEND restarts "${folder}/${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT profile_json STREQUAL "")
  if(NOT DEFINED PROFILE_TOOL)
    message(FATAL_ERROR "play-through ${SCRIPT} wants a profile, and the runner was given no PROFILE_TOOL")
  endif()
  execute_process(COMMAND ${PROFILE_TOOL} write ${WORK}/profile.DATA "${profile_json}"
                  RESULT_VARIABLE profile_rc ERROR_VARIABLE profile_err)
  if(NOT profile_rc EQUAL 0)
    message(FATAL_ERROR "play-through ${SCRIPT}: the profile could not be written: ${profile_err}")
  endif()
endif()
if(crashed_run)
  file(WRITE ${WORK}/crashed-run/header.yscript "# A stand-in for the recording of a run that ended abnormally\n")
endif()
if(NOT DEFINED SOURCE)
  set(SOURCE ${WORK})
endif()
# Before the script's own switches, so that a --content among them wins.
set(story_args "")
if(NOT story_variant STREQUAL "")
  set(story_args --content ${FIXTURE}-variants/${story_variant})
elseif(NOT shipped_story AND DEFINED FIXTURE)
  set(story_args --content ${FIXTURE})
endif()
set(runner "")
if(read_only)
  execute_process(COMMAND chmod -R a-w ${WORK})
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid STREQUAL "0")
    # A home of its own, so that libraries which keep settings there (the sound server's
    # client) find a folder they may write.
    file(REMOVE_RECURSE ${WORK}-home)
    file(MAKE_DIRECTORY ${WORK}-home)
    execute_process(COMMAND chown 65534:65534 ${WORK}-home)
    set(runner ${CMAKE_COMMAND} -E env HOME=${WORK}-home setpriv --reuid=65534 --regid=65534 --clear-groups)
  endif()
endif()
execute_process(COMMAND ${runner} ${YANDREL} --headless --script ${SCRIPT} --data-dir ${WORK} --seed 1 ${story_args} ${extra_args}
                WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(read_only)
  execute_process(COMMAND chmod -R u+w ${WORK})
endif()
file(WRITE ${WORK}/output.txt "${out}")
file(WRITE ${WORK}/errors.txt "${err}")
if(NOT rc EQUAL exit_code)
  message("${out}")
  message("${err}")
  message(FATAL_ERROR "play-through ${SCRIPT} ended with exit code ${rc}, not ${exit_code}")
endif()
# A restart is a new process on the data folder the runs before it left behind.
foreach(next IN LISTS restarts)
  execute_process(COMMAND ${YANDREL} --headless --script ${next} --data-dir ${WORK} --seed 1 ${story_args} ${extra_args}
                  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE rc OUTPUT_VARIABLE more_out ERROR_VARIABLE more_err)
  string(APPEND out "${more_out}")
  string(APPEND err "${more_err}")
  file(WRITE ${WORK}/output.txt "${out}")
  file(WRITE ${WORK}/errors.txt "${err}")
  if(NOT rc EQUAL 0)
    message("${out}")
    message("${err}")
    message(FATAL_ERROR "play-through ${SCRIPT}: the restart with ${next} ended with exit code ${rc}")
  endif()
endforeach()
# Expected lines in order: each search starts after the previous match.
function(expect_in_order stream what texts)
  set(rest "${stream}")
  foreach(text IN LISTS texts)
    string(FIND "${rest}" "${text}" at)
    if(at EQUAL -1)
      message("${stream}")
      message(FATAL_ERROR "play-through ${SCRIPT}: no ${what} line (after the previous expected one) contains \"${text}\"")
    endif()
    string(LENGTH "${text}" len)
    math(EXPR from "${at} + ${len}")
    string(SUBSTRING "${rest}" ${from} -1 rest)
  endforeach()
endfunction()
expect_in_order("${out}" "output" "${expected}")
expect_in_order("${err}" "error" "${expected_errors}")
foreach(text IN LISTS rejected)
  string(FIND "${out}" "${text}" at)
  if(NOT at EQUAL -1)
    message("${out}")
    message(FATAL_ERROR "play-through ${SCRIPT}: the output contains \"${text}\"")
  endif()
endforeach()
function(expect_counts stream what entries)
  string(REPLACE "\n" ";" stream_lines "${stream}")
  foreach(entry IN LISTS entries)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} wanted)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${entry}" ${from} -1 text)
    set(seen 0)
    foreach(l IN LISTS stream_lines)
      string(FIND "${l}" "${text}" at)
      if(NOT at EQUAL -1)
        math(EXPR seen "${seen} + 1")
      endif()
    endforeach()
    if(NOT seen EQUAL wanted)
      message("${stream}")
      message(FATAL_ERROR "play-through ${SCRIPT}: ${seen} ${what} line(s) contain \"${text}\", not ${wanted}")
    endif()
  endforeach()
endfunction()
expect_counts("${out}" "output" "${counts}")
expect_counts("${err}" "error" "${error_counts}")
# The profile file as the inspector reads it, with nothing of the game's own code in between.
get_filename_component(tools ${YANDREL} DIRECTORY)
# A build folder may lack the inspector (one that made only the game and the unit tests).
if(NOT profile_file STREQUAL "" AND NOT EXISTS ${tools}/yandrel-profile)
  message(STATUS "play-through ${SCRIPT}: no yandrel-profile beside the game; the profile file is not inspected")
elseif(NOT profile_file STREQUAL "")
  execute_process(COMMAND ${tools}/yandrel-profile show ${WORK}/profile.DATA
                  RESULT_VARIABLE rc OUTPUT_VARIABLE shown ERROR_VARIABLE shown_err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0 OR NOT shown STREQUAL profile_file)
    message(FATAL_ERROR "play-through ${SCRIPT}: yandrel-profile show gives ${shown}${shown_err} (exit code ${rc}), not ${profile_file}")
  endif()
endif()
