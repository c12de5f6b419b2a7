/* The demo's window rebuilt in GTK 4: the same places and texts as the demo's form, with GTK's
 * labels and entry and our switch and panel, placed on a GtkFixed. */
#include <kt/gtk/kt-rotary-switch.h>

/* Shows the value of a rotary switch or a switch panel in a text entry that both share. main
   places the widgets at fixed coordinates, gives them their starting values, connects the two
   handlers and then runs the main loop until the window is closed. Each handler gets the entry as
   its user data, so no global state is needed. */
static void on_panel(KtRotarySwitchPanel* panel, GtkEditable* entry) {
    gtk_editable_set_text(entry, kt_rotary_switch_panel_get_setting(panel));
}

static void on_switch(KtRotarySwitch* sw, GtkEditable* entry) {
    /* Room for three characters and the terminating null; g_snprintf cuts off longer text instead
       of overrunning the buffer. */
    char text[4];
    g_snprintf(text, sizeof text, "%d", kt_rotary_switch_get_position(sw));
    gtk_editable_set_text(entry, text);
}

static void label(GtkFixed* fixed, const char* text, int x, int y) {
    gtk_fixed_put(fixed, gtk_label_new(text), x, y);
}

int main(void) {
    gtk_init();
    GtkWidget* window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(window), "TktRotarySwitch Demo");
    gtk_window_set_default_size(GTK_WINDOW(window), 406, 225); /* the demo form's client area */
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    GtkFixed* fixed = GTK_FIXED(gtk_fixed_new());
    gtk_widget_set_size_request(GTK_WIDGET(fixed), 406, 225);
    gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(fixed));

    label(fixed, "Left-click to increase a switches value, right-click to decrease it", 16, 8);
    label(fixed, "decimal mode", 16, 128);
    label(fixed, "hex mode", 216, 128);

    GtkWidget* sw = kt_rotary_switch_new();
    gtk_widget_set_size_request(sw, 40, 70);
    kt_rotary_switch_set_position(KT_ROTARY_SWITCH(sw), 4);
    gtk_fixed_put(fixed, sw, 24, 40);

    GtkWidget* panel = kt_rotary_switch_panel_new();
    /* Properties are set in the order listed, so the count and the mode are in place before the
       eight-digit setting with its A and F. */
    g_object_set(panel, "num-switches", 8, "switch-mode", KT_SWITCH_MODE_HEXADECIMAL, "setting",
                 "104A022F", NULL);
    gtk_fixed_put(fixed, panel, 88, 40);

    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_size_request(entry, 241, 21);
    gtk_fixed_put(fixed, entry, 82, 168);

    /* Connected after the starting values are set, so the entry stays empty until the first
       change. */
    g_signal_connect(sw, "changed", G_CALLBACK(on_switch), entry);
    g_signal_connect(panel, "changed", G_CALLBACK(on_panel), entry);

    gtk_window_present(GTK_WINDOW(window));
    /* GTK 4 has no gtk_main; closing the window takes it off the toplevel list, which ends the
       loop. */
    while (g_list_model_get_n_items(gtk_window_get_toplevels()) > 0)
        g_main_context_iteration(NULL, TRUE);
    return 0;
}
