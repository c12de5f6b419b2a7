# Runs one fuzzer for SECONDS over a fresh copy of its seeds; fails on any finding.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus ${WORK_DIR}/artifacts)
set(seeds "")
string(REPLACE "|" ";" globs "${SEEDS}")
foreach(glob IN LISTS globs)
    if(NOT IS_ABSOLUTE "${glob}")
        set(glob ${SOURCE_DIR}/${glob})
    endif()
    file(GLOB found ${glob})
    list(APPEND seeds ${found})
endforeach()
file(COPY ${seeds} DESTINATION ${WORK_DIR}/corpus)
# Form streams have words worth knowing; the other inputs have none.
set(dict "")
if(DICT)
    set(dict -dict=${SOURCE_DIR}/fuzz/form.dict)
endif()
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
        ${dict} -artifact_prefix=${WORK_DIR}/artifacts/
        -print_final_stats=1 ${WORK_DIR}/corpus
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "fuzz_${NAME} found a problem; see ${WORK_DIR}/artifacts")
endif()
