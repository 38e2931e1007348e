# The text-id section of `validate` on a folder whose table lacks texts (tests/data/text-faults):
# each missing id, missing language and empty text is reported once with the place that needs
# it, and nothing the table does hold is.
execute_process(COMMAND ${TOOL} validate --content ${FIXTURE} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "validate: exit code ${rc}, not 1\n${out}${err}")
endif()
set(table "${FIXTURE}/Resources/loca.json: ")
set(wanted
    "${table}/dynamic_loca/loc_lvl_001A_info_text: there is no text for \"CZ\""
    "${table}/static_loca/loc_tutorial_end_part_2/EN: the text is empty"
    "${table}no text id \"loc_com_a_slide_2\", needed by ${FIXTURE}/Resources/Comics/com_a.json: /Slides/1 (slide 2 of comics com_a)"
    "${table}no text id \"loc_end_b_slide_2\", needed by ${FIXTURE}/Resources/Comics/end_b.json: /Slides (the closing question of the ending comics end_b)")
string(REPLACE "\n" ";" lines "${err}")
set(reported 0)
foreach(line IN LISTS lines)
  string(FIND "${line}" "${table}" at)
  if(NOT at EQUAL -1)
    math(EXPR reported "${reported} + 1")
  endif()
endforeach()
foreach(text IN LISTS wanted)
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no line contains \"${text}\" in\n${err}")
  endif()
endforeach()
list(LENGTH wanted count)
if(NOT reported EQUAL count)
  message(FATAL_ERROR "${reported} faults of the text table reported, not ${count}:\n${err}")
endif()
