/* A GTK 4 window with a panel of four hexadecimal switches, one decimal switch and an entry
 * that shows the value of whichever changed last, laid out with GTK boxes; the panel and the
 * switch come from a GtkBuilder description.
 *
 *   gtk-switches            opens the window
 *   gtk-switches --check    turns the switches as clicks would and prints the entry each time */
#include <kt/gtk/kt-rotary-switch.h>

#include <stdio.h>
#include <string.h>

/* Builds its widgets from the interface description below and lets both switch widgets write their
   value into one read-only entry. main registers the types, parses the description, looks the
   objects up by their ids and connects the changed handlers. With --check it then changes
   positions through the setters and prints the entry after each, without presenting the window;
   otherwise it iterates the main loop until no toplevel window is left. The ids column, panel,
   switch and entry must match the names main asks for. */
static const char ui[] = "<interface>"
                         " <object class='GtkBox' id='column'>"
                         "  <property name='orientation'>vertical</property>"
                         "  <property name='spacing'>8</property>"
                         "  <child><object class='GtkBox'>"
                         "   <property name='spacing'>8</property>"
                         "   <child><object class='KtRotarySwitchPanel' id='panel'>"
                         "    <property name='num-switches'>4</property>"
                         "    <property name='switch-mode'>hexadecimal</property>"
                         "    <property name='caption'>Address</property>"
                         "    <property name='setting'>00A0</property>"
                         "   </object></child>"
                         "   <child><object class='KtRotarySwitch' id='switch'>"
                         "    <property name='position'>4</property>"
                         "    <property name='width-request'>40</property>"
                         "    <property name='height-request'>70</property>"
                         "   </object></child>"
                         "  </object></child>"
                         "  <child><object class='GtkEntry' id='entry'>"
                         "   <property name='editable'>false</property>"
                         "  </object></child>"
                         " </object>"
                         "</interface>";

/* The setting is handed on as text, so unlike on_switch it needs no formatting. */
static void on_panel(KtRotarySwitchPanel* panel, GtkEditable* entry) {
    gtk_editable_set_text(entry, kt_rotary_switch_panel_get_setting(panel));
}

static void on_switch(KtRotarySwitch* sw, GtkEditable* entry) {
    /* Three characters and the terminating null fit, so position 5 becomes "5"; g_snprintf would
       truncate anything longer. */
    char text[4];
    g_snprintf(text, sizeof text, "%d", kt_rotary_switch_get_position(sw));
    gtk_editable_set_text(entry, text);
}

/* Prints what the entry holds now, so it shows a new value only if a changed handler has already
   run. */
static void report(const char* what, GtkEditable* entry) {
    printf("%s: %s\n", what, gtk_editable_get_text(entry));
}

int main(int argc, char** argv) {
    const gboolean check = argc > 1 && strcmp(argv[1], "--check") == 0;
    gtk_init();
    /* GtkBuilder finds classes by type name, so KtRotarySwitchPanel and KtRotarySwitch have to be
       registered before the description is parsed. */
    kt_rotary_switch_types_init();
    /* The length -1 means the string is null-terminated. A description that does not parse ends
       the program here. */
    GtkBuilder* builder = gtk_builder_new_from_string(ui, -1);
    GtkWidget* window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(window), "Switches in GTK");
    /* The window takes its own reference on the column, which keeps the widgets inside it alive
       once the builder is gone. */
    gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(gtk_builder_get_object(builder, "column")));
    KtRotarySwitchPanel* panel = KT_ROTARY_SWITCH_PANEL(gtk_builder_get_object(builder, "panel"));
    KtRotarySwitch* sw = KT_ROTARY_SWITCH(gtk_builder_get_object(builder, "switch"));
    GtkEditable* entry = GTK_EDITABLE(gtk_builder_get_object(builder, "entry"));
    /* Position 4 and setting 00A0 were applied during parsing, before these connections, so the
       entry is still empty here. */
    g_signal_connect(panel, "changed", G_CALLBACK(on_panel), entry);
    g_signal_connect(sw, "changed", G_CALLBACK(on_switch), entry);
    /* Must come after the column has its parent and the lookups are done: the pointers from
       gtk_builder_get_object are borrowed. */
    g_object_unref(builder);

    if (check) {
        /* Switch indices count from zero, so index 0 is switch 1 in the printed text. */
        kt_rotary_switch_panel_set_switch_position(
            panel, 0, kt_rotary_switch_panel_get_switch_position(panel, 0) + 1);
        report("left click on switch 1 of the panel", entry);
        kt_rotary_switch_panel_set_switch_position(
            panel, 2, kt_rotary_switch_panel_get_switch_position(panel, 2) - 1);
        report("right click on switch 3 of the panel", entry);
        /* The switch starts at 4, so this asks for position 5. */
        kt_rotary_switch_set_position(sw, kt_rotary_switch_get_position(sw) + 1);
        report("left click on the switch", entry);
        /* GTK itself holds a reference to a toplevel window until it is destroyed, so dropping the
           pointer would not free it. */
        gtk_window_destroy(GTK_WINDOW(window));
        return 0;
    }
    gtk_window_present(GTK_WINDOW(window));
    /* The TRUE argument lets each iteration block until there is an event, so the loop does not
       spin. */
    while (g_list_model_get_n_items(gtk_window_get_toplevels()) > 0)
        g_main_context_iteration(NULL, TRUE);
    return 0;
}
