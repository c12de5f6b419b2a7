#pragma once
/* KtRotarySwitch and KtRotarySwitchPanel: our rotary coding switch and panel of switches as
 * GTK 4 widgets, usable from C and C++. Each hosts the control itself (kt::TktRotarySwitch,
 * kt::TktRotarySwitchPanel) on a hidden form of ours, so clicks, keys, steps, the setting's
 * rules, the messages and the pixels are the control's own: a left click turns a switch up, a
 * right click down, the space bar steps up and wraps, the up and down arrows step without
 * wrapping while allow-arrow-keys. A click does not take the focus; Tab does, and walks through
 * a panel's switches one by one. A write the control refuses changes nothing and gives a
 * g_warning with its message.
 *
 *   GtkWidget *panel = kt_rotary_switch_panel_new ();
 *   g_object_set (panel, "num-switches", 4, "setting", "1234", NULL);
 *   g_signal_connect (panel, "changed", G_CALLBACK (on_changed), NULL);
 *
 * Both types are registered by kt_rotary_switch_types_init (), which a GtkBuilder file that
 * names them needs before it is read. */
#include <gtk/gtk.h>

G_BEGIN_DECLS

#if defined(_WIN32)
#define KT_GTK_API __declspec(dllexport)
#else
#define KT_GTK_API __attribute__((visibility("default")))
#endif

typedef enum { KT_SWITCH_MODE_DECIMAL, KT_SWITCH_MODE_HEXADECIMAL } KtSwitchMode;

typedef enum {
    KT_LABEL_POSITION_LEFT_TOP,
    KT_LABEL_POSITION_LEFT_BOTTOM,
    KT_LABEL_POSITION_RIGHT_TOP,
    KT_LABEL_POSITION_RIGHT_BOTTOM
} KtLabelPosition;

typedef enum { KT_NUMBERS_POSITION_TOP, KT_NUMBERS_POSITION_BOTTOM } KtNumbersPosition;

typedef enum {
    KT_BORDER_STYLE_LOWERED,
    KT_BORDER_STYLE_NONE,
    KT_BORDER_STYLE_RAISED,
    KT_BORDER_STYLE_SINGLE
} KtBorderStyle;

KT_GTK_API GType kt_switch_mode_get_type(void);
KT_GTK_API GType kt_label_position_get_type(void);
KT_GTK_API GType kt_numbers_position_get_type(void);
KT_GTK_API GType kt_border_style_get_type(void);
#define KT_TYPE_SWITCH_MODE (kt_switch_mode_get_type())
#define KT_TYPE_LABEL_POSITION (kt_label_position_get_type())
#define KT_TYPE_NUMBERS_POSITION (kt_numbers_position_get_type())
#define KT_TYPE_BORDER_STYLE (kt_border_style_get_type())

/* Registers every type of the library (for GtkBuilder); once is enough, more is harmless. */
KT_GTK_API void kt_rotary_switch_types_init(void);

/* One switch. Properties: position (0 .. 15, within the mode), switch-mode, allow-arrow-keys,
 * background-color (GdkRGBA). Signal "changed": once per step, however it came. Its natural
 * size is 30 x 50. */
#define KT_TYPE_ROTARY_SWITCH (kt_rotary_switch_get_type())
KT_GTK_API G_DECLARE_FINAL_TYPE(KtRotarySwitch, kt_rotary_switch, KT, ROTARY_SWITCH, GtkWidget)

KT_GTK_API GtkWidget* kt_rotary_switch_new(void);
KT_GTK_API int kt_rotary_switch_get_position(KtRotarySwitch* self);
KT_GTK_API void kt_rotary_switch_set_position(KtRotarySwitch* self, int position);
/* 10 in decimal, 16 in hexadecimal. */
KT_GTK_API int kt_rotary_switch_get_position_count(KtRotarySwitch* self);
KT_GTK_API KtSwitchMode kt_rotary_switch_get_switch_mode(KtRotarySwitch* self);
KT_GTK_API void kt_rotary_switch_set_switch_mode(KtRotarySwitch* self, KtSwitchMode mode);
KT_GTK_API gboolean kt_rotary_switch_get_allow_arrow_keys(KtRotarySwitch* self);
KT_GTK_API void kt_rotary_switch_set_allow_arrow_keys(KtRotarySwitch* self, gboolean allow);
KT_GTK_API void kt_rotary_switch_get_background_color(KtRotarySwitch* self, GdkRGBA* color);
KT_GTK_API void kt_rotary_switch_set_background_color(KtRotarySwitch* self, const GdkRGBA* color);

/* A panel of switches. Properties: setting (one hexadecimal digit a switch), num-switches,
 * switch-mode, caption, label-position, numbers-position, label-visible, numbers-visible,
 * border-style, switch-width, switch-height, inner-margin, outer-margin, spacing,
 * allow-arrow-keys; sizes in application pixels. Signal "changed": once per step of a switch,
 * with the setting already rewritten. It takes the size it arranges itself to. */
#define KT_TYPE_ROTARY_SWITCH_PANEL (kt_rotary_switch_panel_get_type())
KT_GTK_API G_DECLARE_FINAL_TYPE(KtRotarySwitchPanel, kt_rotary_switch_panel, KT,
                                ROTARY_SWITCH_PANEL, GtkWidget)

KT_GTK_API GtkWidget* kt_rotary_switch_panel_new(void);
KT_GTK_API const char* kt_rotary_switch_panel_get_setting(KtRotarySwitchPanel* self);
KT_GTK_API void kt_rotary_switch_panel_set_setting(KtRotarySwitchPanel* self, const char* setting);
KT_GTK_API int kt_rotary_switch_panel_get_num_switches(KtRotarySwitchPanel* self);
KT_GTK_API void kt_rotary_switch_panel_set_num_switches(KtRotarySwitchPanel* self, int count);
/* The switch that has the focus inside the panel, from 0; -1 when none. */
KT_GTK_API int kt_rotary_switch_panel_get_focused_switch(KtRotarySwitchPanel* self);
/* The position of switch `index` (from 0), and turning it as a click would, with "changed". */
KT_GTK_API int kt_rotary_switch_panel_get_switch_position(KtRotarySwitchPanel* self, int index);
KT_GTK_API void kt_rotary_switch_panel_set_switch_position(KtRotarySwitchPanel* self, int index,
                                                           int position);
/* Where switch `index` is, in the widget's coordinates; FALSE outside the panel. */
KT_GTK_API gboolean kt_rotary_switch_panel_get_switch_rect(KtRotarySwitchPanel* self, int index,
                                                           GdkRectangle* rect);

G_END_DECLS
