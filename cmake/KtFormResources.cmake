# kt_add_form_resources(<target> <form file>...)
#
# Compiles form files (the text form or the binary stream) into <target> and registers each as
# the resource named after its root class (object Form2: TForm2 -> TFORM2), where
# Application->CreateForm finds it. formconv checks and converts each file at build time, so
# a form that does not read fails the build, not the program. <target> is an executable, a
# shared library or an object library: a static library would lose the registrations at link
# time. It must link ktRotarySwitch::forms (or ktRotarySwitch::ktRotarySwitch).
#
# Needs the tool formconv: in this project's build the target formconv, in an installed
# package ktRotarySwitch::formconv (the package ktrotaryswitch-tools on Debian).
set_property(GLOBAL PROPERTY KT_FORM_RESOURCE_SCRIPTS
    ${CMAKE_CURRENT_LIST_DIR}/KtFormResource.cmake ${CMAKE_CURRENT_LIST_DIR}/EmbedResource.cmake)

function(kt_add_form_resources target)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "kt_add_form_resources: no target ${target}")
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY")
        message(FATAL_ERROR "kt_add_form_resources: ${target} is a ${type}, whose registrations "
            "the linker would drop; use an executable or an OBJECT library")
    endif()
    if(TARGET ktRotarySwitch::formconv)
        set(formconv ktRotarySwitch::formconv)
    elseif(TARGET formconv)
        set(formconv formconv)
    else()
        message(FATAL_ERROR "kt_add_form_resources needs formconv, which is not installed "
            "(on Debian: the package ktrotaryswitch-tools)")
    endif()
    get_property(scripts GLOBAL PROPERTY KT_FORM_RESOURCE_SCRIPTS)
    list(GET scripts 0 script)
    set(index 0)
    foreach(file IN LISTS ARGN)
        get_filename_component(input ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        get_filename_component(stem ${file} NAME_WE)
        math(EXPR index "${index} + 1")
        # The index keeps two files of one name (a/Unit1.dfm, b/Unit1.dfm) apart.
        set(output ${CMAKE_CURRENT_BINARY_DIR}/kt_form_resources/${target}/${index}-${stem}.cpp)
        add_custom_command(
            OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -DFORMCONV=$<TARGET_FILE:${formconv}> -DINPUT=${input}
                    -DOUTPUT=${output} -P ${script}
            DEPENDS ${input} ${formconv} ${scripts}
            COMMENT "Compiling the form ${file} into ${target}"
            VERBATIM)
        target_sources(${target} PRIVATE ${output})
    endforeach()
endfunction()
