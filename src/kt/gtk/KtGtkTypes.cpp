// The enumerations of the GTK widgets as GTypes, for their properties and GtkBuilder.
#include "kt/gtk/kt-rotary-switch.h"

namespace {

// GLib keeps the pointer to the table instead of copying it, so the caller's array must be static.
GType Register(const char* name, const GEnumValue* values) {
    return g_enum_register_static(name, values);
}

} // namespace

// The static initialiser registers the type on the first call only, even when threads race; later
// calls return the same GType.
GType kt_switch_mode_get_type(void) {
    // A row holds the value, its C name and the short nick that a UI file may use. The zero row
    // ends the table.
    static const GEnumValue values[] = {
        {KT_SWITCH_MODE_DECIMAL, "KT_SWITCH_MODE_DECIMAL", "decimal"},
        {KT_SWITCH_MODE_HEXADECIMAL, "KT_SWITCH_MODE_HEXADECIMAL", "hexadecimal"},
        {0, nullptr, nullptr}};
    static const GType type = Register("KtSwitchMode", values);
    return type;
}

GType kt_label_position_get_type(void) {
    static const GEnumValue values[] = {
        {KT_LABEL_POSITION_LEFT_TOP, "KT_LABEL_POSITION_LEFT_TOP", "left-top"},
        {KT_LABEL_POSITION_LEFT_BOTTOM, "KT_LABEL_POSITION_LEFT_BOTTOM", "left-bottom"},
        {KT_LABEL_POSITION_RIGHT_TOP, "KT_LABEL_POSITION_RIGHT_TOP", "right-top"},
        {KT_LABEL_POSITION_RIGHT_BOTTOM, "KT_LABEL_POSITION_RIGHT_BOTTOM", "right-bottom"},
        {0, nullptr, nullptr}};
    static const GType type = Register("KtLabelPosition", values);
    return type;
}

GType kt_numbers_position_get_type(void) {
    static const GEnumValue values[] = {
        {KT_NUMBERS_POSITION_TOP, "KT_NUMBERS_POSITION_TOP", "top"},
        {KT_NUMBERS_POSITION_BOTTOM, "KT_NUMBERS_POSITION_BOTTOM", "bottom"},
        {0, nullptr, nullptr}};
    static const GType type = Register("KtNumbersPosition", values);
    return type;
}

// A value with no row here is invalid for the border-style property, and GObject then puts the
// property's default in its place.
GType kt_border_style_get_type(void) {
    static const GEnumValue values[] = {
        {KT_BORDER_STYLE_LOWERED, "KT_BORDER_STYLE_LOWERED", "lowered"},
        {KT_BORDER_STYLE_NONE, "KT_BORDER_STYLE_NONE", "none"},
        {KT_BORDER_STYLE_RAISED, "KT_BORDER_STYLE_RAISED", "raised"},
        {KT_BORDER_STYLE_SINGLE, "KT_BORDER_STYLE_SINGLE", "single"},
        {0, nullptr, nullptr}};
    static const GType type = Register("KtBorderStyle", values);
    return type;
}

// Registers each type, so a lookup by name, as GtkBuilder does, finds it before other code has
// used it.
void kt_rotary_switch_types_init(void) {
    g_type_ensure(KT_TYPE_SWITCH_MODE);
    g_type_ensure(KT_TYPE_LABEL_POSITION);
    g_type_ensure(KT_TYPE_NUMBERS_POSITION);
    g_type_ensure(KT_TYPE_BORDER_STYLE);
    g_type_ensure(KT_TYPE_ROTARY_SWITCH);
    g_type_ensure(KT_TYPE_ROTARY_SWITCH_PANEL);
}
