# Runs a fuzzer for SECONDS seconds on a fresh corpus seeded with every file of SEEDS. Any
# crash, leak, sanitizer report, time-out, memory blow-up or broken check of the fuzzer fails
# the test; the input that did it is left in WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
file(GLOB seeds LIST_DIRECTORIES false ${SEEDS}/*)
list(FILTER seeds EXCLUDE REGEX "\\.(md|txt|json|py|sh)$")
if(NOT seeds)
  message(FATAL_ERROR "no seed files found in ${SEEDS}")
endif()
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          -artifact_prefix=${WORK}/ ${WORK}/corpus
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)

if(NOT rc EQUAL 0)
  file(GLOB artifacts ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  string(LENGTH "${out}" length)
  if(length GREATER 20000)
    math(EXPR start "${length} - 20000")
    string(SUBSTRING "${out}" ${start} -1 out)
  endif()
  message(FATAL_ERROR "the fuzzer failed (exit code ${rc}); reproduce with: ${FUZZER} ${artifacts}\n${out}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: [0-9]+" runs "${out}")
message(STATUS "fuzzer finished cleanly, ${runs}")
