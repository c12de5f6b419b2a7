# The libraries of the toolkit and of the unit, one a layer, and the include root they share.
#
# The source tree is the include tree: "kt/<layer>/Name.h" is src/kt/<layer>/Name.h, in the
# build as once installed, so src/ is the libraries' include directory.
set(KT_INCLUDE_DIR ${PROJECT_SOURCE_DIR}/src)
set(KT_LAYERS sysutils graphics classes platform controls forms ktswitch accessibility hosted)

# kt_add_library(<target> <name> <source>...): a library exported as ktRotarySwitch::<name>
# (the same alias works in this build). Static unless BUILD_SHARED_LIBS is on; shared ones carry
# the project's version and show only what the headers mark KT_API (kt/Export.h).
function(kt_add_library target name)
    add_library(${target} ${ARGN})
    add_library(ktRotarySwitch::${name} ALIAS ${target})
    target_include_directories(${target} PUBLIC
        $<BUILD_INTERFACE:${KT_INCLUDE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    # The headers need C++20 (std::bit_cast, concepts): a program that links one is compiled so.
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES
        EXPORT_NAME ${name}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        INSTALL_RPATH "$ORIGIN") # the layers below, installed beside it
    set_property(GLOBAL APPEND PROPERTY KT_LIBRARIES ${target})
endfunction()
