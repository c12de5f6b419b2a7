# Turns one form file into a C++ source that registers its binary stream under its root class.
# cmake -DFORMCONV=formconv -DINPUT=Unit2.dfm -DOUTPUT=Unit2.cpp -P KtFormResource.cmake
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${FORMCONV} --check ${INPUT}
    OUTPUT_VARIABLE report ERROR_VARIABLE error RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${INPUT} cannot be compiled in:\n${error}")
endif()
if(NOT report MATCHES "(text|binary) form, root ([A-Za-z_][A-Za-z0-9_]*), [0-9]+ components")
    message(FATAL_ERROR "${INPUT}: no root class in what formconv --check said: ${report}")
endif()
set(kind ${CMAKE_MATCH_1})
set(NAME ${CMAKE_MATCH_2})
# A text form becomes its binary stream; a binary one stays as it is (a resource header too,
# which the reader skips).
if(kind STREQUAL "text")
    set(stream ${OUTPUT}.bin)
    execute_process(COMMAND ${FORMCONV} ${INPUT} -o ${stream}
        ERROR_VARIABLE error RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${INPUT} cannot be compiled in:\n${error}")
    endif()
else()
    set(stream ${INPUT})
endif()
set(INPUT ${stream})
include(${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake)
