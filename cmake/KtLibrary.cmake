# The libraries of the toolkit and of the unit, one a layer, and the include tree they share.
#
# Public headers are included as "kt/<layer>/Name.h", in the build as once installed. The
# sources stay in their folders (toolkit/<layer>/, ktswitch/): the build tree's include/kt/ holds
# links to them, and that is the libraries' include directory while building.
set(KT_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set(KT_LAYER_DIRS
    sysutils=toolkit/sysutils graphics=toolkit/graphics classes=toolkit/classes
    platform=toolkit/platform controls=toolkit/controls forms=toolkit/forms ktswitch=ktswitch)
file(MAKE_DIRECTORY "${KT_INCLUDE_DIR}/kt")
foreach(entry ${KT_LAYER_DIRS})
    string(REPLACE "=" ";" entry ${entry})
    list(GET entry 0 layer)
    list(GET entry 1 dir)
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${dir}" "${KT_INCLUDE_DIR}/kt/${layer}" SYMBOLIC)
endforeach()
file(CREATE_LINK "${PROJECT_SOURCE_DIR}/toolkit/Export.h" "${KT_INCLUDE_DIR}/kt/Export.h" SYMBOLIC)

# kt_add_library(<target> <name> <source>...): a library exported as ktRotarySwitch::<name>
# (the same alias works in this build). Static unless BUILD_SHARED_LIBS is on; shared ones carry
# the project's version and show only what the headers mark KT_API (kt/Export.h).
function(kt_add_library target name)
    add_library(${target} ${ARGN})
    add_library(ktRotarySwitch::${name} ALIAS ${target})
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${KT_INCLUDE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${name}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        INSTALL_RPATH "$ORIGIN") # the layers below, installed beside it
    set_property(GLOBAL APPEND PROPERTY KT_LIBRARIES ${target})
endfunction()
