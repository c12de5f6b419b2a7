/* The window of the GTK end-to-end test: an entry, then our switch at a known place; the
 * switch's positions are echoed on stdout as they change. */
#include "kt/gtk/kt-rotary-switch.h"

#include <stdio.h>

/* The entry arrives as the signal's user data. The buffer has room for three digits and the ending
   NUL. */
static void on_changed(KtRotarySwitch* sw, GtkEditable* entry) {
    char text[4];
    g_snprintf(text, sizeof text, "%d", kt_rotary_switch_get_position(sw));
    gtk_editable_set_text(entry, text);
    printf("%s\n", text);
    /* Output to a pipe is buffered in blocks, so without the flush a reader would not see the
       position until later. */
    fflush(stdout);
}

int main(void) {
    gtk_init();
    GtkWidget* window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(window), "ktRotarySwitch GTK e2e");
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, 200, 100);
    GtkWidget* entry = gtk_entry_new();
    gtk_widget_set_size_request(entry, 120, 24);
    gtk_fixed_put(GTK_FIXED(fixed), entry, 70, 10);
    GtkWidget* sw = kt_rotary_switch_new();
    gtk_widget_set_size_request(sw, 40, 70);
    GdkRGBA bg = {0xD4 / 255.0f, 0xD0 / 255.0f, 0xC8 / 255.0f, 1};
    /* Set before the handler is connected, so the starting position 4 is not echoed. */
    g_object_set(sw, "background-color", &bg, "position", 4, NULL);
    gtk_fixed_put(GTK_FIXED(fixed), sw, 10, 10);
    g_signal_connect(sw, "changed", G_CALLBACK(on_changed), entry);
    gtk_window_set_child(GTK_WINDOW(window), fixed);
    gtk_window_present(GTK_WINDOW(window));
    gtk_widget_grab_focus(entry);
    /* GTK 4 has no gtk_main, so the loop runs here: each pass waits for an event, and closing the
       only window empties the list and ends the program. */
    while (g_list_model_get_n_items(gtk_window_get_toplevels()) > 0)
        g_main_context_iteration(NULL, TRUE);
    return 0;
}
