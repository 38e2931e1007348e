# Hostile content: the tool must report each fault with file, JSON path and (for text that is
# not JSON) line and column, and exit with 1, never die on a signal. The deep files are
# written here, since they are too big to keep.
file(REMOVE_RECURSE ${WORK})
string(REPEAT "{\"name\": \"L\", \"children\": [" 30000 open)
string(REPEAT "]}" 30000 close)
file(WRITE ${WORK}/scenes/Init.json "{\"objects\": [${open}{}${close}]}")
file(WRITE ${WORK}/templates/Loop.json "{\"children\": [{\"template\": \"templates/Loop\"}]}")
file(WRITE ${WORK}/templates/Cracked.json "{\"name\": \"Cracked\",\n \"children\": [ {] }")

execute_process(COMMAND ${TOOL} validate --content ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "1")
  message(FATAL_ERROR "validate: expected exit code 1, got '${rc}'")
endif()
# One fault per broken file: the deep scene, nine missing scenes, the two templates, the
# missing text table.
foreach(want "scenes/Init.json: /objects/0/children/0/children/0/"
             "/children/0: nested deeper than 256 levels at line 1, column 3443"
             "templates/Loop.json: /children/0/template: template \"templates/Loop\" places itself: templates/Loop -> templates/Loop"
             "templates/Cracked.json: /children/0: not valid JSON at line 2, column 17"
             "Resources/loca.json: cannot be read: no content file"
             "13 fault(s)")
  string(FIND "${out}${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "validate: no '${want}' in:\n${out}${err}")
  endif()
endforeach()

# The level-row refill reads the in-game scene with the same parser.
file(WRITE ${WORK}/Resources/LevelList.json "{\"Levels\": []}")
file(WRITE ${WORK}/scenes/Ingame.json "{\"objects\": [${open}{}${close}]}")
execute_process(COMMAND ${TOOL} refill-level-rows --content ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc STREQUAL "1")
  message(FATAL_ERROR "refill-level-rows: expected exit code 1, got '${rc}'")
endif()
string(FIND "${err}" "scenes/Ingame.json: /objects/0/children/0/" at)
string(FIND "${err}" "nested deeper than 256 levels at line 1, column 3443" at2)
if(at EQUAL -1 OR at2 EQUAL -1)
  message(FATAL_ERROR "refill-level-rows: no place of the fault in:\n${err}")
endif()
