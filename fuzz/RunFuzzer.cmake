# Runs one fuzzer for SECONDS over a fresh copy of its seeds; fails on any finding.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus ${WORK_DIR}/artifacts)
if(NAME STREQUAL "binary_reader")
    file(GLOB seeds ${CORPUS}/binary/* ${SOURCE_DIR}/fuzz/seeds/*.bin)
elseif(NAME STREQUAL "panel_stream")
    file(GLOB seeds ${SOURCE_DIR}/fuzz/seeds/panel/*.bin)
elseif(NAME STREQUAL "icon")
    file(GLOB seeds ${SOURCE_DIR}/fuzz/seeds/icon/*.ico)
elseif(NAME STREQUAL "font_record")
    file(GLOB seeds ${SOURCE_DIR}/fuzz/seeds/font-record/*)
elseif(NAME STREQUAL "accessible_tree")
    file(GLOB seeds ${SOURCE_DIR}/fuzz/seeds/accessible-tree/*)
elseif(NAME STREQUAL "xcursor")
    file(GLOB seeds ${SOURCE_DIR}/fuzz/seeds/xcursor/*)
else()
    file(GLOB seeds ${CORPUS}/text/* ${SOURCE_DIR}/fuzz/seeds/*.txt)
endif()
file(COPY ${seeds} DESTINATION ${WORK_DIR}/corpus)
# Form streams have words worth knowing; icon files and font records have none.
set(dict -dict=${SOURCE_DIR}/fuzz/form.dict)
if(NAME STREQUAL "icon" OR NAME STREQUAL "font_record" OR NAME STREQUAL "accessible_tree"
   OR NAME STREQUAL "xcursor")
    set(dict "")
endif()
execute_process(
    COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
        ${dict} -artifact_prefix=${WORK_DIR}/artifacts/
        -print_final_stats=1 ${WORK_DIR}/corpus
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "fuzz_${NAME} found a problem; see ${WORK_DIR}/artifacts")
endif()
