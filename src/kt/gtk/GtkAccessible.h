#pragma once
// The switches as assistive technology sees them through GTK (its AT-SPI bridge). GTK 4.8 has
// no dial role: a switch is a slider, the closest of its ranges (a spin button would promise
// editable text), with its value, range and the digit it shows as value text ("A" for 10). A
// panel is a group labelled by its caption, its setting as description. Internal to the GTK
// library.
#include <gtk/gtk.h>

namespace kt::gtk {

constexpr GtkAccessibleRole kSwitchRole = GTK_ACCESSIBLE_ROLE_SLIDER;
constexpr GtkAccessibleRole kPanelRole = GTK_ACCESSIBLE_ROLE_GROUP;

// A switch at `position` of `count`.
void UpdateSwitchValue(GtkAccessible* accessible, int position, int count);
// A panel with this caption and setting.
void UpdatePanel(GtkAccessible* accessible, const char* caption, const char* setting);

} // namespace kt::gtk
