# kt_fast_startup(target): links a program of ours for a quick start-up. Every shared object
# costs a start-up its loading, relocation and the pages it touches, so the libraries that
# the first frame needs and nothing else loads are linked in: the C++ runtime, FreeType with
# what it reads (libpng, zlib, brotli) and xcb-shm, and the few functions of libm it calls are
# our own (kt_startup_math). libxcb stays shared: the libraries that the
# X11 platform loads late (xkbcommon-x11, xcb-imdkit, ...) need the same libxcb the program
# has. Static builds without sanitizers only (their run-time libraries expect the shared C++
# runtime); with the static archive of any of them missing, all stay shared.
#
# The installed package carries this file: a program of the user's that links the static
# libraries gets the same (find_package(ktRotarySwitch), then kt_fast_startup(program)), the
# archives through ktRotarySwitch::startup, which the package's config file defines.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" KT_HAVE_PACK_RELATIVE_RELOCS)

# What a start-up does not touch goes after the rest (GNU ld's INSERT), what it runs before it
# (kt-startup-hot.ld, from scripts/startup-profile.sh; needs -ffunction-sections).
set(kt_startup_script ${CMAKE_CURRENT_LIST_DIR}/kt-startup.ld)
set(kt_startup_hot_script ${CMAKE_CURRENT_LIST_DIR}/kt-startup-hot.ld)
check_linker_flag(CXX "LINKER:-T,${kt_startup_script}" KT_HAVE_LATE_SCRIPT)

set(kt_startup_archives)
foreach(name freetype png16 brotlidec brotlicommon z xcb-shm)
    find_library(KT_STATIC_${name} NAMES lib${name}.a)
    if(NOT KT_STATIC_${name})
        set(kt_startup_archives)
        break()
    endif()
    list(APPEND kt_startup_archives ${KT_STATIC_${name}})
endforeach()

# kt_startup_link(target shared...): `target` links the shared libraries given, or, in a
# program that kt_fast_startup made, the archives in their place (the build tree only).
set(kt_fast $<BOOL:$<TARGET_PROPERTY:KT_FAST_STARTUP>>)
function(kt_startup_link target)
    foreach(shared ${ARGN})
        target_link_libraries(${target} PRIVATE $<$<NOT:${kt_fast}>:${shared}>)
    endforeach()
    # Our own libm functions (src/kt/sysutils/StartupMath.cpp) before libm, which the program
    # then needs no more.
    foreach(archive ${kt_startup_archives} kt_startup_math m)
        target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:$<${kt_fast}:${archive}>>)
    endforeach()
    target_link_libraries(${target} PRIVATE $<INSTALL_INTERFACE:$<${kt_fast}:ktRotarySwitch::startup>>)
endfunction()

function(kt_fast_startup target)
    if(DEFINED ktRotarySwitch_SHARED_LIBS) # against the installed package
        set(shared ${ktRotarySwitch_SHARED_LIBS})
    else()
        set(shared ${BUILD_SHARED_LIBS})
    endif()
    if(shared OR KT_SANITIZE)
        return()
    endif()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc
        LINKER:-O1 LINKER:--as-needed LINKER:--gc-sections)
    if(KT_HAVE_PACK_RELATIVE_RELOCS)
        # Some six thousand relative relocations of vtables and tables, packed: fewer pages
        # to read and write before main.
        target_link_options(${target} PRIVATE LINKER:-z,pack-relative-relocs)
    endif()
    if(kt_startup_archives AND KT_HAVE_LATE_SCRIPT)
        target_link_options(${target} PRIVATE LINKER:-T,${kt_startup_script}
            LINKER:-T,${kt_startup_hot_script})
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${kt_startup_script}
            ${kt_startup_hot_script})
    endif()
    if(kt_startup_archives)
        set_target_properties(${target} PROPERTIES KT_FAST_STARTUP ON)
    endif()
endfunction()
