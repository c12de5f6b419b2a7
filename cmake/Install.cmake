# What `cmake --install` puts under the prefix, and the Debian package made of it (cpack -G DEB):
#
#   lib/          the libraries, one a layer (static, or shared with -DBUILD_SHARED_LIBS=ON)
#   include/kt/   the public headers, kt/<layer>/Name.h, and kt/Export.h
#   lib/cmake/ktRotarySwitch/   the CMake package: ktRotarySwitch::ktRotarySwitch links it all,
#                 ktRotarySwitch::<layer> one layer and those below it
#   lib/pkgconfig/ktrotaryswitch.pc
#   bin/          formconv, switch-render, form-render
include(CMakePackageConfigHelpers)

# Everything at once; the layer libraries remain for programs that need less (a converter of
# form streams needs no window system).
add_library(ktRotarySwitch INTERFACE)
add_library(ktRotarySwitch::ktRotarySwitch ALIAS ktRotarySwitch)
get_property(kt_libraries GLOBAL PROPERTY KT_LIBRARIES)
target_link_libraries(ktRotarySwitch INTERFACE ${kt_libraries})

set(kt_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ktRotarySwitch)
install(TARGETS ${kt_libraries} ktRotarySwitch EXPORT ktRotarySwitchTargets)
install(EXPORT ktRotarySwitchTargets NAMESPACE ktRotarySwitch:: DESTINATION ${kt_cmake_dir})

# The headers by folder, so that a new one needs no edit here; those of the platforms that speak
# to a window system (sdl/, x11/, wayland/, and xshared/ and xkb/ beside them, with the loader of
# their late libraries) stay inside.
install(DIRECTORY src/kt/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kt
    FILES_MATCHING PATTERN "*.h" PATTERN "sdl" EXCLUDE PATTERN "x11" EXCLUDE
    PATTERN "wayland" EXCLUDE PATTERN "xshared" EXCLUDE PATTERN "xkb" EXCLUDE
    PATTERN "LateLibrary.h" EXCLUDE)

# A static build hands the libraries' own dependencies on to the program; a shared one keeps
# them (no public header includes theirs).
if(BUILD_SHARED_LIBS)
    set(KT_SHARED ON)
else()
    set(KT_SHARED OFF)
endif()
configure_package_config_file(cmake/ktRotarySwitchConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/ktRotarySwitchConfig.cmake INSTALL_DESTINATION ${kt_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ktRotarySwitchConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ktRotarySwitchConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/ktRotarySwitchConfigVersion.cmake DESTINATION ${kt_cmake_dir})

# pkg-config. With static libraries every program links the dependencies: Requires. With
# shared ones only a static link would: Requires.private.
if(KT_SHARED)
    set(KT_PC_REQUIRES "Requires.private: xcb xcb-shm wayland-client freetype2 libpng")
else()
    set(KT_PC_REQUIRES "Requires: xcb xcb-shm wayland-client freetype2 libpng")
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
        \"${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch.pc\" @ONLY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ktrotaryswitch.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The Debian package of the static build: libraries, headers, CMake and pkg-config files, tools.
if(NOT KT_SHARED)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME libktrotaryswitch-dev)
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
        "rotary coding switch controls and their toolkit (static libraries, headers, tools)")
    set(CPACK_PACKAGE_DESCRIPTION [=[
TktRotarySwitch and TktRotarySwitchPanel, and the toolkit they stand on:
forms read from form streams, controls, a canvas with FreeType text,
Wayland, X11 (XCB), SDL2 and headless platforms. With the CMake package ktRotarySwitch, the
pkg-config module ktrotaryswitch and the tools formconv, switch-render
and form-render.]=])
    set(CPACK_PACKAGE_CONTACT "ktRotarySwitch developers")
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
    # What the CMake package and the .pc file ask for, as Debian's development packages, and
    # what is loaded when first needed (fontconfig, the keyboard, screens); the tools'
    # run-time libraries come from dpkg-shlibdeps. SDL is loaded only for KT_PLATFORM=sdl, an
    # input method library only when an input method runs.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libxcb1-dev, libxcb-shm0-dev, libwayland-dev, libfreetype-dev, libpng-dev, libfontconfig1, libxkbcommon0, libxkbcommon-x11-0, libxcb-xkb1, libxcb-randr0, libwayland-cursor0")
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The forms name Arial and MS Sans Serif; these stand in for them.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
        "fonts-liberation2, fonts-dejavu-core, libxcb-imdkit1, libsdl2-2.0-0")
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, pkg-config")
    include(CPack)
endif()
