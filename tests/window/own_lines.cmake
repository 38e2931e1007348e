# expect_own_lines(TEXT WHAT): every line of TEXT (a run's standard error) is one of the game's
# own: a log line ("[warning] Audio: ...") or a note of the executable ("yandrel: ..."). The
# libraries under the game (SDL, ALSA, OpenAL) must not write to the terminal themselves.
function(expect_own_lines text what)
  string(REPLACE ";" "\\;" lines "${text}")
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    if(NOT line STREQUAL "" AND NOT line MATCHES "^\\[(error|warning|info|debug)\\] " AND NOT line MATCHES "^yandrel: ")
      message(FATAL_ERROR "${what} printed a line that is not the game's own: \"${line}\"\n${text}")
    endif()
  endforeach()
endfunction()
