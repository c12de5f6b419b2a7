/* gtk-startup ours|scales: a GTK window of the demo's kind, with our panel of eight and our
 * switch or with nine GtkScales in their place, that ends after its first painted frame and
 * prints the time from KT_T0 (nanoseconds since the epoch, set by scripts/measure-toolkits.sh
 * just before exec) and its peak resident memory. */
#include "kt/gtk/kt-rotary-switch.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long peak_kib(void) {
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    long kib = 0;
    while (f && fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0)
            kib = atol(line + 6);
    if (f)
        fclose(f);
    return kib;
}

static gboolean done;

static void after_paint(GdkFrameClock* clock, gpointer data) {
    (void)clock;
    (void)data;
    if (done)
        return;
    done = TRUE;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* t0 = getenv("KT_T0");
    const double ms = t0 ? ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - atof(t0)) / 1e6 : 0;
    printf("%.2f %ld\n", ms, peak_kib());
}

static void mapped(GtkWidget* window, gpointer data) {
    (void)data;
    g_signal_connect(gtk_widget_get_frame_clock(window), "after-paint", G_CALLBACK(after_paint),
                     NULL);
}

int main(int argc, char** argv) {
    const gboolean ours = argc > 1 && strcmp(argv[1], "ours") == 0;
    gtk_init();
    GtkWidget* window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(window), "start-up");
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    gtk_box_append(GTK_BOX(column), row);
    if (ours) {
        GtkWidget* sw = kt_rotary_switch_new();
        gtk_widget_set_size_request(sw, 40, 70);
        kt_rotary_switch_set_position(KT_ROTARY_SWITCH(sw), 4);
        gtk_box_append(GTK_BOX(row), sw);
        GtkWidget* panel = kt_rotary_switch_panel_new();
        g_object_set(panel, "num-switches", 8, "switch-mode", KT_SWITCH_MODE_HEXADECIMAL, "setting",
                     "104A022F", NULL);
        gtk_box_append(GTK_BOX(row), panel);
    } else {
        for (int i = 0; i < 9; ++i) {
            GtkWidget* scale =
                gtk_scale_new_with_range(GTK_ORIENTATION_VERTICAL, 0, i == 0 ? 9 : 15, 1);
            gtk_widget_set_size_request(scale, i == 0 ? 40 : 30, i == 0 ? 70 : 50);
            gtk_box_append(GTK_BOX(row), scale);
        }
    }
    gtk_box_append(GTK_BOX(column), gtk_entry_new());
    gtk_window_set_child(GTK_WINDOW(window), column);
    g_signal_connect(window, "map", G_CALLBACK(mapped), NULL);
    gtk_window_present(GTK_WINDOW(window));
    while (!done)
        g_main_context_iteration(NULL, TRUE);
    return 0;
}
