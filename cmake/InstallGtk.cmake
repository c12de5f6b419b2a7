# The GTK 4 and FLTK widgets in the package, each where its toolkit was found: the CMake
# package's components "gtk" and "fltk" (find_package(ktRotarySwitch CONFIG REQUIRED COMPONENTS
# gtk) gives ktRotarySwitch::gtk and finds GTK 4 for it), the pkg-config modules
# ktrotaryswitch-gtk and ktrotaryswitch-fltk, and the headers kt/gtk/, kt/fltk/.
#
# Their install components, gtk/fltk (the shared libraries) and gtkdev/fltkdev (headers, CMake
# and pkg-config files, the static libraries), are in no Debian package yet.
function(kt_install_toolkit name title target header requires libs)
    string(TOUPPER "${name}" upper)
    string(SUBSTRING "${upper}" 0 1 first)
    string(SUBSTRING "${name}" 1 -1 rest)
    set(exportName "${first}${rest}")
    install(TARGETS ${target} EXPORT ktRotarySwitch${exportName}Targets
        ARCHIVE COMPONENT ${name}dev LIBRARY COMPONENT ${name} NAMELINK_COMPONENT ${name}dev)
    install(EXPORT ktRotarySwitch${exportName}Targets NAMESPACE ktRotarySwitch::
        DESTINATION ${kt_cmake_dir} FILE ktRotarySwitch${exportName}${kt_flavour}Targets.cmake
        COMPONENT ${name}dev)
    install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kt/${name}
        COMPONENT ${name}dev)
    install(FILES cmake/ktRotarySwitch-${name}.cmake ${ARGN} DESTINATION ${kt_cmake_dir}
        COMPONENT ${name}dev)
    if(KT_SHARED)
        set(KT_TOOLKIT_PC_REQUIRES "${requires}\nRequires.private: ktrotaryswitch")
    else()
        set(KT_TOOLKIT_PC_REQUIRES "${requires} ktrotaryswitch")
    endif()
    string(REPLACE "Requires: \n" "" KT_TOOLKIT_PC_REQUIRES "${KT_TOOLKIT_PC_REQUIRES}")
    set(KT_TOOLKIT_TITLE "${title}")
    set(KT_TOOLKIT_LIBS "${libs}")
    if(NOT KT_SHARED)
        string(APPEND KT_TOOLKIT_LIBS " -lstdc++ -lm") # a C program links our C++ libraries
    endif()
    set(pc ktrotaryswitch-${name}.pc)
    configure_file(cmake/ktrotaryswitch-toolkit.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.in @ONLY)
    install(CODE "
        set(KT_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
        configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/${pc}.in\"
            \"${CMAKE_CURRENT_BINARY_DIR}/${pc}\" @ONLY)" COMPONENT ${name}dev)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${name}dev)
endfunction()

if(TARGET kt_gtk)
    kt_install_toolkit(gtk "GTK 4 widgets" kt_gtk src/kt/gtk/kt-rotary-switch.h
        "Requires: gtk4" "-lkt_gtk")
endif()
if(TARGET kt_fltk)
    kt_install_toolkit(fltk "FLTK widgets" kt_fltk src/kt/fltk/Fl_Kt_Rotary_Switch.H
        "Requires: " "-lkt_fltk -lfltk" cmake/FindKtFLTK.cmake)
endif()
