/*
 * Publishes a switch's value and a panel's texts as GTK accessible properties.
 */
#include "kt/gtk/GtkAccessible.h"

namespace kt::gtk {

void UpdateSwitchValue(GtkAccessible* accessible, int position, int count) {
    // The mask keeps the index inside the sixteen digits; position 11 gives "B".
    const char digit[2] = {"0123456789ABCDEF"[position & 15], 0};
    // The arguments are variadic, so the numbers must be passed as doubles, and -1 ends the list.
    gtk_accessible_update_property(accessible, GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, 0.0,
                                   GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, double(count - 1),
                                   GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, double(position),
                                   GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, digit, -1);
}

void UpdatePanel(GtkAccessible* accessible, const char* caption, const char* setting) {
    gtk_accessible_update_property(accessible, GTK_ACCESSIBLE_PROPERTY_LABEL, caption,
                                   GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, setting, -1);
}

} // namespace kt::gtk
