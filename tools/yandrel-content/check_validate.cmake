# Validates content that loads without a fault but cannot run, and checks that every such
# fault is reported with its file and JSON path, and nothing else.
function(validate folder)
  execute_process(COMMAND ${TOOL} validate --content ${FIXTURES}/${folder}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "validate ${folder}: exit code ${rc}, not 1\n${out}${err}")
  endif()
  set(validate_out "${out}" PARENT_SCOPE)
  set(validate_err "${err}" PARENT_SCOPE)
endfunction()

function(expect stream text)
  string(FIND "${stream}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no line contains \"${text}\" in\n${stream}")
  endif()
endfunction()

validate(unrunnable)
set(scene "unrunnable/scenes/Ingame.json: /objects/0/components")
foreach(line
    "${scene}/1/InitialLevelDefinitions/TutorialLevelStage1: not set"
    "${scene}/1/SpawnableUiWindowDefinitions/DecisionWindowPrefab: not set"
    "${scene}/1/ComicsDefinitions/ComicsScreenPrefab: not set"
    "${scene}/2/_levelDataInspectorView/1/LevelName: the level \"Lvl_999A\" has a row already (/_levelDataInspectorView/0)"
    "${scene}/2/_levelDataInspectorView/1/DecisionExploredMaterial: the level \"Lvl_999A\" wants explored material 1"
    "${scene}/2/_levelDataInspectorView: no row for the level \"Lvl_001A\" of InitialLevelStage1"
    "${scene}/2/_levelDataInspectorView: no row for the level \"Lvl_002A\" of the level list"
    "unrunnable/Resources/ScreenData/screens_stage1.json: /DecisionScreensData/1/Id: the decision \"dec_000\" has screens at /DecisionScreensData/0 already"
    "unrunnable/Resources/loca.json: cannot be read: no content file \"Resources/loca.json\"")
  expect("${validate_err}" "${line}")
endforeach()
expect("${validate_out}" ": 9 fault(s)")

validate(unknown-link)
expect("${validate_err}"
       "unknown-link/Resources/DecisionData/decisions_stage1.json: /DecisionData/1/ParentDecisions/0: decision dec_001 names the unknown decision dec_404")
