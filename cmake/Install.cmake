# What `cmake --install` puts under the prefix (the Debian packages: cmake/Debian.cmake):
#
#   lib/          the libraries, one a layer (static, or shared with -DBUILD_SHARED_LIBS=ON)
#   include/kt/   the public headers, kt/<layer>/Name.h, kt/Export.h and kt/Version.h
#   lib/cmake/ktRotarySwitch/   the CMake package: ktRotarySwitch::ktRotarySwitch links it all,
#                 ktRotarySwitch::<layer> one layer and those below it; kt_add_form_resources,
#                 kt_fast_startup
#   lib/pkgconfig/ktrotaryswitch.pc
#   bin/          formconv, switch-render, form-render; share/man/man1/ their manual pages
#   share/doc/ktRotarySwitch/   LICENSE, README, CHANGELOG, CONTRIBUTING, docs/, examples/
include(CMakePackageConfigHelpers)

# Everything at once; the layer libraries remain for programs that need less (a converter of
# form streams needs no window system).
add_library(ktRotarySwitch INTERFACE)
add_library(ktRotarySwitch::ktRotarySwitch ALIAS ktRotarySwitch)
get_property(kt_libraries GLOBAL PROPERTY KT_LIBRARIES)
target_link_libraries(ktRotarySwitch INTERFACE ${kt_libraries})

set(kt_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ktRotarySwitch)
# Components, which become the Debian packages (cmake/Debian.cmake): runtime (the shared
# libraries), dev (headers, the CMake package, the .pc file, the link names, documentation),
# staticdev (the static libraries and their CMake targets, also in the -dev package), tools.
# A static and a shared build install their targets into files of their own, so one prefix
# can hold both; ktRotarySwitchConfig.cmake picks one.
if(BUILD_SHARED_LIBS)
    set(kt_flavour Shared)
    set(kt_archive_component dev)
else()
    set(kt_flavour Static)
    set(kt_archive_component staticdev)
endif()
install(TARGETS ${kt_libraries} ktRotarySwitch EXPORT ktRotarySwitchTargets
    ARCHIVE COMPONENT ${kt_archive_component}
    LIBRARY COMPONENT runtime NAMELINK_COMPONENT dev)
if(NOT BUILD_SHARED_LIBS)
    # In place of libm in a program that kt_fast_startup links.
    install(TARGETS kt_startup_math EXPORT ktRotarySwitchTargets
        ARCHIVE COMPONENT ${kt_archive_component})
endif()
install(EXPORT ktRotarySwitchTargets NAMESPACE ktRotarySwitch:: DESTINATION ${kt_cmake_dir}
    FILE ktRotarySwitch${kt_flavour}Targets.cmake COMPONENT ${kt_archive_component})

# The headers by folder, so that a new one needs no edit here; those of the platforms that speak
# to a window system (sdl/, x11/, wayland/, and xshared/ and xkb/ beside them, with the loader of
# their late libraries) stay inside.
install(DIRECTORY src/kt/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kt COMPONENT dev
    FILES_MATCHING PATTERN "*.h" PATTERN "sdl" EXCLUDE PATTERN "x11" EXCLUDE
    PATTERN "wayland" EXCLUDE PATTERN "xshared" EXCLUDE PATTERN "xkb" EXCLUDE
    PATTERN "LateLibrary.h" EXCLUDE PATTERN "TerminateSignal.h" EXCLUDE PATTERN "qt" EXCLUDE
    PATTERN "gtk" EXCLUDE PATTERN "fltk" EXCLUDE)

# A static build hands the libraries' own dependencies on to the program; a shared one keeps
# them (no public header includes theirs).
if(BUILD_SHARED_LIBS)
    set(KT_SHARED ON)
else()
    set(KT_SHARED OFF)
endif()
configure_package_config_file(cmake/ktRotarySwitchConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/ktRotarySwitchConfig.cmake INSTALL_DESTINATION ${kt_cmake_dir}
    PATH_VARS CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ktRotarySwitchConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
# With kt_add_form_resources and the scripts it runs at build time.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ktRotarySwitchConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/ktRotarySwitchConfigVersion.cmake cmake/KtFormResources.cmake
    cmake/KtFormResource.cmake cmake/EmbedResource.cmake cmake/KtStartup.cmake
    cmake/kt-startup.ld cmake/kt-startup-hot.ld
    DESTINATION ${kt_cmake_dir} COMPONENT dev)

# pkg-config. With static libraries every program links the dependencies: Requires. With
# shared ones only a static link would: Requires.private.
if(KT_SHARED)
    set(KT_PC_REQUIRES "Requires.private: xcb xcb-shm freetype2 libpng")
else()
    set(KT_PC_REQUIRES "Requires: xcb xcb-shm freetype2 libpng")
endif()
set(KT_PC_LIBS "")
foreach(lib IN LISTS kt_libraries)
    list(PREPEND KT_PC_LIBS "-l${lib}") # each before those it uses
endforeach()
list(JOIN KT_PC_LIBS " " KT_PC_LIBS)
# The prefix is the one installed to (cmake --install --prefix, cpack's /usr), known only then.
set(KT_PC_PREFIX "@KT_PC_PREFIX@")
configure_file(cmake/ktrotaryswitch.pc.in ${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch.pc.in @ONLY)
install(CODE "
    set(KT_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch.pc.in\"
        \"${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch.pc\" @ONLY)" COMPONENT dev)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The Qt widgets: their own block, with their own export set, .pc file and Designer plugin.
include(cmake/InstallQt.cmake)
# The GTK and FLTK widgets, the same way.
include(cmake/InstallGtk.cmake)

# Manual pages of the tools, as many as docs/man/ holds.
file(GLOB kt_man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)

if(KT_DEBIAN)
    include(cmake/Debian.cmake)
else()
    # The licence, the history and the guides; the examples as a project of their own.
    set(kt_doc_dir ${CMAKE_INSTALL_DOCDIR})
    install(FILES LICENSE README.md CHANGELOG.md CONTRIBUTING.md DESTINATION ${kt_doc_dir}
        COMPONENT dev)
    install(DIRECTORY docs examples DESTINATION ${kt_doc_dir} COMPONENT dev
        PATTERN "man" EXCLUDE)
    install(FILES ${kt_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
endif()
