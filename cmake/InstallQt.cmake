# The Qt widgets in the package, where Qt 6 Widgets was found: the CMake package's component
# "qt" (find_package(ktRotarySwitch CONFIG REQUIRED COMPONENTS qt) gives ktRotarySwitch::qt and
# finds Qt 6 for it), the pkg-config module ktrotaryswitch-qt, the headers kt/qt/*.h, and the
# Qt Designer plugin where Designer looks.
#
# Their install components, qt (the shared library and the Designer plugin) and qtdev (headers,
# CMake and pkg-config files, the static library), are in no Debian package yet.
if(NOT TARGET kt_qt)
    return()
endif()

# As the layers' targets: one file a flavour, so that a prefix holds both.
install(TARGETS kt_qt EXPORT ktRotarySwitchQtTargets
    ARCHIVE COMPONENT qtdev LIBRARY COMPONENT qt NAMELINK_COMPONENT qtdev)
install(EXPORT ktRotarySwitchQtTargets NAMESPACE ktRotarySwitch:: DESTINATION ${kt_cmake_dir}
    FILE ktRotarySwitchQt${kt_flavour}Targets.cmake COMPONENT qtdev)
install(FILES src/kt/qt/KtRotarySwitch.h src/kt/qt/KtRotarySwitchPanel.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kt/qt COMPONENT qtdev)
install(FILES cmake/ktRotarySwitch-qt.cmake DESTINATION ${kt_cmake_dir} COMPONENT qtdev)

if(KT_SHARED)
    set(KT_QT_PC_REQUIRES "Requires: Qt6Widgets\nRequires.private: ktrotaryswitch")
else()
    set(KT_QT_PC_REQUIRES "Requires: Qt6Widgets ktrotaryswitch")
endif()
configure_file(cmake/ktrotaryswitch-qt.pc.in ${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch-qt.pc.in @ONLY)
install(CODE "
    set(KT_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch-qt.pc.in\"
        \"${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch-qt.pc\" @ONLY)" COMPONENT qtdev)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch-qt.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT qtdev)

# The Designer plugin in Qt's plugin folder under the prefix: /usr/lib/<multiarch>/qt6/plugins/
# designer under /usr, where Designer looks without being told.
if(TARGET ktrotaryswitch_designer)
    get_property(kt_designer_dir GLOBAL PROPERTY KT_DESIGNER_PLUGIN_DIR)
    install(TARGETS ktrotaryswitch_designer LIBRARY DESTINATION ${kt_designer_dir} COMPONENT qt)
endif()
