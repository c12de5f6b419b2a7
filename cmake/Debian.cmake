# The Debian packages, as Debian ships a library (scripts/package.sh makes them):
#
#   libktrotaryswitch1     the shared libraries (component runtime)
#   libktrotaryswitch-dev  headers, the CMake package, the .pc file, the link names and the
#                          static libraries (components dev and staticdev), docs/ and examples/
#                          under /usr/share/doc/libktrotaryswitch-dev
#   ktrotaryswitch-tools   formconv, switch-render, form-render and their manual pages
#
# and, where the build found Qt 6 Widgets (cmake/InstallQt.cmake):
#
#   libktrotaryswitch-qt1           the Qt widgets' shared library (component qt)
#   libktrotaryswitch-qt-dev        their headers, the CMake package's component qt, the .pc
#                                   file, the link name and the static library (qtdev, qtstaticdev)
#   ktrotaryswitch-designer-plugin  the Qt Designer plugin, in Qt's plugin folder (designer)
#
# Made by cpack -G DEB in a shared build for /usr configured with -DKT_DEBIAN=ON; the static
# libraries come from the static build named by KT_DEBIAN_STATIC_BUILD. Every package has the
# machine-readable copyright and the Debian changelog in its /usr/share/doc folder.
if(NOT BUILD_SHARED_LIBS)
    message(FATAL_ERROR "KT_DEBIAN packages a shared build (-DBUILD_SHARED_LIBS=ON); its static "
        "libraries come from the static build named by KT_DEBIAN_STATIC_BUILD")
endif()
set(KT_DEBIAN_STATIC_BUILD "" CACHE PATH "The static build whose libraries join the -dev package")

set(kt_debian_dir ${PROJECT_SOURCE_DIR}/cmake/debian)
set(kt_debian_out ${CMAKE_CURRENT_BINARY_DIR}/debian)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${kt_debian_dir}/changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${kt_man_pages})

# The package's version is the changelog's newest, whose upstream part must be the project's.
file(STRINGS ${kt_debian_dir}/changelog kt_changelog_top LIMIT_COUNT 1)
if(NOT kt_changelog_top MATCHES "^ktrotaryswitch \\(([0-9.]+)-([0-9]+)\\) ")
    message(FATAL_ERROR "cmake/debian/changelog: no version in its first line: ${kt_changelog_top}")
endif()
if(NOT CMAKE_MATCH_1 VERSION_EQUAL PROJECT_VERSION)
    message(FATAL_ERROR "cmake/debian/changelog is at ${CMAKE_MATCH_1}, the project at "
        "${PROJECT_VERSION} (src/kt/Version.h): add an entry for ${PROJECT_VERSION}")
endif()
set(kt_debian_revision ${CMAKE_MATCH_2})
set(kt_debian_version ${PROJECT_VERSION}-${kt_debian_revision})

# Compressed as Debian wants them: gzip -9n, no name or time inside.
function(kt_debian_gzip input output)
    get_filename_component(dir ${output} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND gzip -9nc ${input} OUTPUT_FILE ${output} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip ${input} failed")
    endif()
endfunction()
kt_debian_gzip(${kt_debian_dir}/changelog ${kt_debian_out}/changelog.Debian.gz)
kt_debian_gzip(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${kt_debian_out}/changelog.gz)
set(kt_man_gz "")
foreach(page IN LISTS kt_man_pages)
    get_filename_component(name ${page} NAME)
    kt_debian_gzip(${page} ${kt_debian_out}/man/${name}.gz)
    list(APPEND kt_man_gz ${kt_debian_out}/man/${name}.gz)
endforeach()

set(kt_package_runtime libktrotaryswitch${PROJECT_VERSION_MAJOR})
set(kt_package_dev libktrotaryswitch-dev)
set(kt_package_tools ktrotaryswitch-tools)
set(kt_debian_components runtime dev tools)
if(TARGET kt_qt)
    set(kt_package_qt libktrotaryswitch-qt${PROJECT_VERSION_MAJOR})
    set(kt_package_qtdev libktrotaryswitch-qt-dev)
    list(APPEND kt_debian_components qt qtdev)
    if(TARGET ktrotaryswitch_designer)
        set(kt_package_designer ktrotaryswitch-designer-plugin)
        list(APPEND kt_debian_components designer)
    endif()
endif()
foreach(component IN LISTS kt_debian_components)
    install(FILES ${kt_debian_dir}/copyright ${kt_debian_out}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${kt_package_${component}}
        COMPONENT ${component})
endforeach()
set(kt_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${kt_package_dev})
install(FILES README.md CONTRIBUTING.md ${kt_debian_out}/changelog.gz DESTINATION ${kt_doc_dir}
    COMPONENT dev)
install(DIRECTORY docs examples DESTINATION ${kt_doc_dir} COMPONENT dev PATTERN "man" EXCLUDE)
install(FILES ${kt_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ktrotaryswitch)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's own description below, its first line the summary.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${kt_debian_revision})
set(CPACK_PACKAGE_CONTACT "ktRotarySwitch developers <devel@ktrotaryswitch.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds our own libraries in the build; the tools' dependency on them is ours.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "")
foreach(lib IN LISTS kt_libraries)
    get_target_property(dir ${lib} BINARY_DIR)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${dir})
endforeach()
if(TARGET kt_qt)
    get_target_property(dir kt_qt BINARY_DIR)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${dir})
endif()
list(REMOVE_DUPLICATES CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS)
set(CPACK_COMPONENTS_ALL ${kt_debian_components} staticdev)
set(CPACK_COMPONENT_DEV_GROUP development)
set(CPACK_COMPONENT_STATICDEV_GROUP development)
# Each build installs the components of its set (CPACK_COMPONENTS_<set>).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};${PROJECT_NAME};FROMSHARED;/")
set(CPACK_COMPONENTS_FROMSHARED ${kt_debian_components})
if(KT_DEBIAN_STATIC_BUILD)
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${KT_DEBIAN_STATIC_BUILD};${PROJECT_NAME};FROMSTATIC;/")
    set(CPACK_COMPONENTS_FROMSTATIC staticdev)
endif()
if(TARGET kt_qt)
    list(APPEND CPACK_COMPONENTS_ALL qtstaticdev)
    set(CPACK_COMPONENT_QTDEV_GROUP qtdevelopment)
    set(CPACK_COMPONENT_QTSTATICDEV_GROUP qtdevelopment)
    if(KT_DEBIAN_STATIC_BUILD)
        list(APPEND CPACK_COMPONENTS_FROMSTATIC qtstaticdev)
    endif()
endif()

set(kt_exact "(= ${kt_debian_version})")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${kt_package_runtime})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The shlibs file tells packages built against these libraries what to depend on; the
# trigger runs ldconfig once after dpkg is done, as debhelper's packages do.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${kt_debian_dir}/triggers)
# What is loaded when first needed (fontconfig, Wayland, the keyboard, screens); what is linked comes
# from dpkg-shlibdeps. SDL is loaded only for KT_PLATFORM=sdl, an input method library only
# when an input method runs; the forms name Arial and MS Sans Serif, which these stand in for.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
    "libfontconfig1, libwayland-client0, libxkbcommon0, libxkbcommon-x11-0, libxcb-xkb1, libxcb-randr0")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS
    "fonts-liberation2, fonts-dejavu-core, libxcb-imdkit1, libsdl2-2.0-0")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION [=[rotary coding switch controls and their toolkit (shared libraries)
TktRotarySwitch and TktRotarySwitchPanel, and the toolkit they stand on:
forms read from form streams, controls, a canvas with FreeType text,
Wayland, X11 (XCB), SDL2 and headless platforms.
.
This package holds the shared libraries, one a layer of the toolkit.]=])

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${kt_package_dev})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The static libraries hand their own dependencies on to the program: Debian's development
# packages of what they link. formconv is what kt_add_form_resources runs.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "${kt_package_runtime} ${kt_exact}, ${kt_package_tools} ${kt_exact}, libxcb1-dev, libxcb-shm0-dev, libfreetype-dev, libpng-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS "cmake, pkg-config")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION [=[rotary coding switch controls and their toolkit (development files)
TktRotarySwitch and TktRotarySwitchPanel, and the toolkit they stand on:
forms read from form streams, controls, a canvas with FreeType text,
Wayland, X11 (XCB), SDL2 and headless platforms.
.
This package holds the headers, the CMake package ktRotarySwitch (with
kt_add_form_resources), the pkg-config module ktrotaryswitch, the static
libraries, the guides and the examples.]=])

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${kt_package_tools})
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "${kt_package_runtime} ${kt_exact}")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION [=[tools for the forms of the ktRotarySwitch toolkit
formconv converts form files between the text form and the binary
stream, switch-render draws rotary switches to PNG files, and
form-render draws any form file as the toolkit shows it.]=])

if(TARGET kt_qt)
    set(CPACK_DEBIAN_QT_PACKAGE_NAME ${kt_package_qt})
    set(CPACK_DEBIAN_QT_PACKAGE_SECTION libs)
    set(CPACK_DEBIAN_QT_PACKAGE_CONTROL_EXTRA ${kt_debian_dir}/triggers)
    set(CPACK_DEBIAN_QT_PACKAGE_DEPENDS "${kt_package_runtime} ${kt_exact}")
    set(CPACK_DEBIAN_QT_DESCRIPTION [=[rotary coding switch widgets for Qt 6 (shared library)
KtRotarySwitch and KtRotarySwitchPanel: the rotary coding switch and the
panel of switches of the ktRotarySwitch toolkit as ordinary Qt 6 widgets,
with properties, signals, focus, HiDPI pictures and accessibility.
.
This package holds the shared library.]=])

    set(CPACK_DEBIAN_QTDEVELOPMENT_PACKAGE_NAME ${kt_package_qtdev})
    set(CPACK_DEBIAN_QTDEVELOPMENT_PACKAGE_SECTION libdevel)
    set(CPACK_DEBIAN_QTDEVELOPMENT_PACKAGE_DEPENDS
        "${kt_package_qt} ${kt_exact}, ${kt_package_dev} ${kt_exact}, qt6-base-dev")
    set(CPACK_DEBIAN_QTDEVELOPMENT_DESCRIPTION [=[rotary coding switch widgets for Qt 6 (development files)
KtRotarySwitch and KtRotarySwitchPanel: the rotary coding switch and the
panel of switches of the ktRotarySwitch toolkit as ordinary Qt 6 widgets,
with properties, signals, focus, HiDPI pictures and accessibility.
.
This package holds the headers kt/qt/, the component qt of the CMake
package ktRotarySwitch, the pkg-config module ktrotaryswitch-qt and the
static library.]=])

    if(TARGET ktrotaryswitch_designer)
        set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME ${kt_package_designer})
        set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION devel)
        set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "${kt_package_qt} ${kt_exact}")
        set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES "designer-qt6")
        set(CPACK_DEBIAN_DESIGNER_DESCRIPTION [=[rotary coding switch widgets for Qt Designer
The Qt Designer plugin of KtRotarySwitch and KtRotarySwitchPanel: both
widgets in Designer's widget box under "Rotary switches", with their
properties editable, for .ui files built with uic or loaded with
QUiLoader.]=])
    endif()
endif()

include(CPack)
