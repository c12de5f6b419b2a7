# The component "qt" of the ktRotarySwitch package: ktRotarySwitch::qt, the Qt 6 widgets.
include(CMakeFindDependencyMacro)
find_dependency(Qt6 COMPONENTS Widgets)
include(${CMAKE_CURRENT_LIST_DIR}/ktRotarySwitchQtTargets.cmake)
