/* The GTK widgets against our own controls, from C: pixels equal to switch-render and
 * form-render at 1x and at the device size of GDK_SCALE, one "changed" and one notify a step,
 * refused writes warn and change nothing, keys, Tab through GTK and our widgets, accessible
 * values, GtkBuilder. Runs on X11 under a private display, with GTK's test accessibility context
 * (GTK_A11Y=test). */
#include "kt/gtk/kt-rotary-switch.h"

#include <glib/gstdio.h>
#include <string.h>

/* Tallies that the signal handlers below fill through their user data pointer. They live on the
   stack of the test that connects them, so the widget has to be gone before that test returns; the
   tests unref it or destroy its window last. */
typedef struct {
    int changed;
    int notified;
} Counts;

/* G_CALLBACK drops type checking, so the parameters must match the signal by hand: the emitter,
   then the user data, as "changed" carries no argument of interest here. */
static void on_changed(GtkWidget* w, Counts* c) {
    (void)w;
    c->changed++;
}

/* A notify handler gets the GParamSpec between object and user data, hence a handler apart from
   on_changed. It ignores which property changed: each connection names its property as the detail
   and brings its own Counts. */
static void on_notify(GObject* o, GParamSpec* p, Counts* c) {
    (void)o;
    (void)p;
    c->notified++;
}

/* Runs GLib's loop until `widget` has this size, or gives up after two seconds. */
static void wait_for_size(GtkWidget* widget, int width, int height) {
    gint64 end = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
    /* The iterations do not block, so the deadline is tested again even when no event arrives.
       Running out of time is silent: a caller that depends on the size has to check it, or see it
       fail in a later comparison. */
    while ((gtk_widget_get_width(widget) != width || gtk_widget_get_height(widget) != height ||
            !gtk_widget_get_mapped(widget)) &&
           g_get_monotonic_time() < end)
        g_main_context_iteration(NULL, FALSE);
    /* Once the size is right, work that is already queued still runs here, so a snapshot taken
       next does not see a half finished layout. */
    while (g_main_context_iteration(NULL, FALSE))
        ;
}

/* 32-bit pixels of a texture (GDK's own layout: the same for both sides of a comparison). */
static guint32* pixels_of(GdkTexture* t) {
    /* The result is w * h pixels without row padding, pixel (x, y) at index y * w + x; the caller
       frees it with g_free. The gsize casts keep the byte arithmetic from overflowing int. */
    int w = gdk_texture_get_width(t), h = gdk_texture_get_height(t);
    guint32* px = g_new(guint32, (gsize)w * h);
    gdk_texture_download(t, (guchar*)px, (gsize)w * 4);
    return px;
}

/* How many pixels differ; -1 when the sizes do. */
static int differing(GdkTexture* a, GdkTexture* b) {
    int w = gdk_texture_get_width(a), h = gdk_texture_get_height(a), n = 0;
    /* A separate value for a size mismatch lets the failed "== 0" assertion tell a wrong size from
       wrong colours. */
    if (w != gdk_texture_get_width(b) || h != gdk_texture_get_height(b))
        return -1;
    guint32 *pa = pixels_of(a), *pb = pixels_of(b);
    for (int i = 0; i < w * h; ++i)
        n += (pa[i] | 0xFF000000u) != (pb[i] | 0xFF000000u);
    g_free(pa);
    g_free(pb);
    return n;
}

/* The widget as GTK draws it, through its own renderer. */
static GdkTexture* shown(GtkWidget* widget, int width, int height) {
    /* The widget must be in a realized window, since the renderer comes from its native surface.
       The caller owns the returned texture. */
    GdkPaintable* paintable = gtk_widget_paintable_new(widget);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, width, height);
    /* This call consumes the snapshot, so it is not unreferenced here. It gives NULL when nothing
       was drawn, which the assertion turns into a clear failure. */
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    g_assert_nonnull(node);
    GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget));
    /* The viewport fixes the texture's size at one pixel for each logical unit, whatever the
       surface's scale. The device pixel tests therefore do not use this function; they look inside
       the node tree. */
    graphene_rect_t area = GRAPHENE_RECT_INIT(0, 0, width, height);
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &area);
    gsk_render_node_unref(node);
    g_object_unref(paintable);
    return texture;
}

static GdkTexture* load_png(const char* path) {
    GError* error = NULL;
    GdkTexture* t = gdk_texture_new_from_filename(path, &error);
    g_assert_no_error(error);
    return t;
}

/* Runs a program to its end; a NULL envp inherits this process's environment. Without
   G_SPAWN_SEARCH_PATH argv[0] is not looked up in PATH, so the caller passes a path. */
static void run(char** argv, char** envp) {
    int status = 0;
    GError* error = NULL;
    char* err = NULL;
    g_spawn_sync(NULL, argv, envp, G_SPAWN_DEFAULT, NULL, NULL, NULL, &err, &status, &error);
    /* Two failures are told apart: the program could not be started (error), or it ran and ended
       badly (status). The second aborts with what the program wrote to stderr. */
    g_assert_no_error(error);
    if (!g_spawn_check_wait_status(status, NULL))
        g_error("%s: %s", argv[0], err);
    g_free(err);
}

/* The reference picture for a switch: the renderer writes a PNG into a fresh temporary directory,
   which is read back and removed. The background is six hex digits without '#', and the caller
   owns the texture. */
static GdkTexture* rendered(int w, int h, gboolean hex, int position, const char* background) {
    char* dir = g_dir_make_tmp("gtk-test-XXXXXX", NULL);
    char* out = g_build_filename(dir, "switch.png", NULL);
    char ws[16], hs[16], ps[16];
    g_snprintf(ws, sizeof ws, "%d", w);
    g_snprintf(hs, sizeof hs, "%d", h);
    g_snprintf(ps, sizeof ps, "%d", position);
    char* argv[] = {KT_SWITCH_RENDER,
                    "--width",
                    ws,
                    "--height",
                    hs,
                    "--mode",
                    hex ? "hexadecimal" : "decimal",
                    "--position",
                    ps,
                    "--background",
                    (char*)background,
                    "--output",
                    out,
                    NULL};
    run(argv, NULL);
    GdkTexture* t = load_png(out);
    /* The file goes first, because g_rmdir removes only an empty directory. */
    g_unlink(out);
    g_rmdir(dir);
    g_free(out);
    g_free(dir);
    return t;
}

static GtkWidget* window_with(GtkWidget* child) {
    GtkWidget* window = gtk_window_new();
    /* A window that cannot be resized takes its child's size, so the tests can wait for an exact
       width and height. The window also takes over the child's floating reference, and destroying
       the window releases the child. */
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_child(GTK_WINDOW(window), child);
    gtk_window_present(GTK_WINDOW(window));
    return window;
}

static void test_switch_pixels(void) {
    /* The rows vary size, mode, position and background together, up to the last hexadecimal
       position, 15, at three times the 30 x 50 size. */
    static const struct {
        int w, h;
        gboolean hex;
        int position;
        const char* background;
    } cases[] = {{30, 50, FALSE, 0, "F0F0F0"},
                 {40, 70, FALSE, 4, "D4D0C8"},
                 {30, 50, TRUE, 10, "FFFFFF"},
                 {90, 150, TRUE, 15, "204080"}};
    for (gsize i = 0; i < G_N_ELEMENTS(cases); ++i) {
        GtkWidget* sw = kt_rotary_switch_new();
        GdkRGBA bg;
        /* Exactly '#', six hex digits and the terminating zero; a longer background would be cut
           by g_snprintf. */
        char spec[8];
        g_snprintf(spec, sizeof spec, "#%s", cases[i].background);
        g_assert_true(gdk_rgba_parse(&bg, spec));
        /* The mode has to come before the position, as g_object_set applies properties in the
           order given: position 10 of the third row is refused while the switch is still decimal. */
        g_object_set(sw, "switch-mode",
                     cases[i].hex ? KT_SWITCH_MODE_HEXADECIMAL : KT_SWITCH_MODE_DECIMAL, "position",
                     cases[i].position, "background-color", &bg, NULL);
        gtk_widget_set_size_request(sw, cases[i].w, cases[i].h);
        GtkWidget* window = window_with(sw);
        wait_for_size(sw, cases[i].w, cases[i].h);
        /* A size request is a minimum, so this catches a window that gave the switch more room,
           and also a wait that ran out of time. */
        g_assert_cmpint(gtk_widget_get_width(sw), ==, cases[i].w);
        GdkTexture* got = shown(sw, cases[i].w, cases[i].h);
        GdkTexture* want =
            rendered(cases[i].w, cases[i].h, cases[i].hex, cases[i].position, cases[i].background);
        g_assert_cmpint(differing(got, want), ==, 0);
        g_object_unref(got);
        g_object_unref(want);
        gtk_window_destroy(GTK_WINDOW(window));
    }
}

/* The texture a widget's drawing shows, found through the nodes GTK wraps it in. */
static GdkTexture* texture_in(GskRenderNode* node) {
    /* Depth first, the first texture wins. The result is borrowed from the node, so it must be
       used before the node is unreferenced. A node type not listed ends the search with NULL,
       which the callers assert against; new wrapping nodes need a case here. */
    switch (gsk_render_node_get_node_type(node)) {
    case GSK_TEXTURE_NODE:
        return gsk_texture_node_get_texture(node);
    case GSK_CONTAINER_NODE:
        for (guint i = 0; i < gsk_container_node_get_n_children(node); ++i) {
            GdkTexture* t = texture_in(gsk_container_node_get_child(node, i));
            if (t)
                return t;
        }
        return NULL;
    case GSK_TRANSFORM_NODE:
        return texture_in(gsk_transform_node_get_child(node));
    case GSK_CLIP_NODE:
        return texture_in(gsk_clip_node_get_child(node));
    case GSK_DEBUG_NODE:
        return texture_in(gsk_debug_node_get_child(node));
    default:
        return NULL;
    }
}

/* At the surface's scale (GDK_SCALE), the switch is drawn at the device size: its texture is
 * switch-render's picture at that size, not one scaled up. */
static void test_switch_device_pixels(void) {
    GtkWidget* sw = kt_rotary_switch_new();
    /* The same colour as the "D4D0C8" given to the renderer below; the two must be changed
       together. */
    GdkRGBA bg = {0xD4 / 255.0f, 0xD0 / 255.0f, 0xC8 / 255.0f, 1};
    g_object_set(sw, "position", 7, "background-color", &bg, NULL);
    gtk_widget_set_size_request(sw, 40, 70);
    GtkWidget* window = window_with(sw);
    wait_for_size(sw, 40, 70);
    /* Read after the window is mapped, when the surface's scale is known. At a scale of 2 the 40 x
       70 widget must hold an 80 x 140 texture. */
    const int s = gtk_widget_get_scale_factor(sw);
    g_test_message("scale factor %d", s);
    GdkPaintable* paintable = gtk_widget_paintable_new(sw);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    /* The snapshot is asked for in logical units; the larger texture sits inside it, scaled to
       that area. */
    gdk_paintable_snapshot(paintable, snapshot, 40, 70);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    GdkTexture* got = texture_in(node);
    g_assert_nonnull(got);
    g_assert_cmpint(gdk_texture_get_width(got), ==, 40 * s);
    g_assert_cmpint(gdk_texture_get_height(got), ==, 70 * s);
    GdkTexture* want = rendered(40 * s, 70 * s, FALSE, 7, "D4D0C8");
    g_assert_cmpint(differing(got, want), ==, 0);
    g_object_unref(want);
    /* This also ends the life of `got`, which belongs to the node and so has no unref of its own;
       it has to stay after the comparison. */
    gsk_render_node_unref(node);
    g_object_unref(paintable);
    gtk_window_destroy(GTK_WINDOW(window));
}

/* The demo's panel form as form-render draws it at KT_SCALE=`scale`: its top left corner, w x h
 * pixels, where the panel stands. */
static GdkTexture* form_rendered(const char* scale, int w, int h) {
    char* dir = g_dir_make_tmp("gtk-test-XXXXXX", NULL);
    char* out = g_build_filename(dir, "panel.png", NULL);
    char* argv[] = {KT_FORM_RENDER, KT_PANEL_FORM, "--output", out, NULL};
    /* g_environ_setenv takes over the copied environment and may move it, so only the array it
       returns is freed. The test's own environment stays as it was. */
    char** envp = g_environ_setenv(g_get_environ(), "KT_SCALE", scale, TRUE);
    run(argv, envp);
    g_strfreev(envp);
    GdkTexture* form = load_png(out);
    int fw = gdk_texture_get_width(form);
    guint32* px = pixels_of(form);
    GBytes* bytes = g_bytes_new(px, (gsize)fw * gdk_texture_get_height(form) * 4);
    /* Both limits are checked before the slice below, which would otherwise reach past the form's
       pixels. */
    g_assert_cmpint(gdk_texture_get_height(form), >=, h);
    g_assert_cmpint(fw, >=, w);
    /* The last row ends after w pixels, not after the full stride. For a form 400 wide and a panel
       of 300 x 100 that is 1600 * 99 + 1200 = 159600 bytes. */
    GBytes* part = g_bytes_new_from_bytes(bytes, 0, (gsize)fw * 4 * (h - 1) + (gsize)w * 4);
    /* Cropping is done by the stride alone: each row starts a whole form row after the last, and
       the pixels right of the panel are skipped. The format matches what gdk_texture_download
       wrote. The texture keeps its own reference to the bytes, so they can be released at once. */
    GdkTexture* want = gdk_memory_texture_new(w, h, GDK_MEMORY_DEFAULT, part, (gsize)fw * 4);
    g_bytes_unref(part);
    g_bytes_unref(bytes);
    g_free(px);
    g_object_unref(form);
    g_unlink(out);
    g_rmdir(dir);
    g_free(out);
    g_free(dir);
    return want;
}

static GtkWidget* demo_panel(void) {
    /* The count and the mode come before the setting, since "104A022F" needs eight hexadecimal
       switches. These values must agree with the panel in KT_PANEL_FORM, or the pixel comparisons
       fail. */
    GtkWidget* panel = kt_rotary_switch_panel_new();
    g_object_set(panel, "num-switches", 8, "switch-mode", KT_SWITCH_MODE_HEXADECIMAL, "setting",
                 "104A022F", NULL);
    return panel;
}

static void test_panel_pixels(void) {
    GtkWidget* panel = demo_panel();
    int w = 0, h = 0;
    gtk_widget_measure(panel, GTK_ORIENTATION_HORIZONTAL, -1, NULL, &w, NULL, NULL);
    gtk_widget_measure(panel, GTK_ORIENTATION_VERTICAL, -1, NULL, &h, NULL, NULL);
    g_assert_cmpint(w, >, 250); /* eight switches and their caption */
    g_assert_cmpint(h, >, 60);
    int mw = 0;
    gtk_widget_measure(panel, GTK_ORIENTATION_HORIZONTAL, -1, &mw, NULL, NULL, NULL);
    g_assert_cmpint(mw, ==, w); /* at its own size */
    GtkWidget* window = window_with(panel);
    wait_for_size(panel, w, h);
    GdkTexture* got = shown(panel, w, h);
    GdkTexture* want = form_rendered("1", w, h);
    g_assert_cmpint(differing(got, want), ==, 0);
    g_object_unref(want);
    g_object_unref(got);
    gtk_window_destroy(GTK_WINDOW(window));
}

/* At the surface's scale (GDK_SCALE), the panel is arranged at the device size: its texture is
 * what form-render draws at KT_SCALE of that scale, and the widget covers it. */
static void test_panel_device_pixels(void) {
    GtkWidget* panel = demo_panel();
    GtkWidget* window = window_with(panel);
    int w = 0, h = 0;
    gtk_widget_measure(panel, GTK_ORIENTATION_HORIZONTAL, -1, NULL, &w, NULL, NULL);
    gtk_widget_measure(panel, GTK_ORIENTATION_VERTICAL, -1, NULL, &h, NULL, NULL);
    wait_for_size(panel, w, h);
    /* Measured again because the wait ran the main loop, where the panel can be arranged anew for
       the surface's scale; rounding may then give another logical size than the first measure. */
    gtk_widget_measure(panel, GTK_ORIENTATION_HORIZONTAL, -1, NULL, &w, NULL, NULL);
    gtk_widget_measure(panel, GTK_ORIENTATION_VERTICAL, -1, NULL, &h, NULL, NULL);
    wait_for_size(panel, w, h);
    const int s = gtk_widget_get_scale_factor(panel);
    g_test_message("scale factor %d", s);
    GdkPaintable* paintable = gtk_widget_paintable_new(panel);
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable, snapshot, w, h);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    GdkTexture* got = texture_in(node);
    g_assert_nonnull(got);
    const int tw = gdk_texture_get_width(got), th = gdk_texture_get_height(got);
    /* Division rounded up: a texture 501 pixels wide at scale 2 needs (501 + 1) / 2 = 251 logical
       units, while 500 needs 250. Rounding down would leave the last device column uncovered. */
    g_assert_cmpint(w, ==, (tw + s - 1) / s);
    g_assert_cmpint(h, ==, (th + s - 1) / s);
    char scale[8];
    g_snprintf(scale, sizeof scale, "%d", s);
    GdkTexture* want = form_rendered(scale, tw, th);
    g_assert_cmpint(differing(got, want), ==, 0);
    g_object_unref(want);
    gsk_render_node_unref(node);
    g_object_unref(paintable);
    gtk_window_destroy(GTK_WINDOW(window));
}

/* The widget's controller of this type (and, for a click, this button). */
static GObject* controller(GtkWidget* w, GType type, guint button) {
    /* Returns the first match, borrowed: the reference from g_list_model_get_item is dropped in
       the loop and the widget keeps the controller alive. Button 0 means no button check, which
       also keeps the gesture cast away from key controllers. */
    GListModel* list = gtk_widget_observe_controllers(w);
    GObject* found = NULL;
    for (guint i = 0; i < g_list_model_get_n_items(list) && !found; ++i) {
        GObject* c = g_list_model_get_item(list, i);
        if (G_TYPE_CHECK_INSTANCE_TYPE(c, type) &&
            (!button || gtk_gesture_single_get_button(GTK_GESTURE_SINGLE(c)) == button))
            found = c;
        g_object_unref(c);
    }
    g_object_unref(list);
    g_assert_nonnull(found);
    return found;
}

/* Emits the gesture's own signals at widget coordinates, past GTK's event delivery. The switch
   therefore needs no window, but GTK's picking and focus handling take no part either. */
static void click(GtkWidget* w, guint button, double x, double y) {
    GObject* g = controller(w, GTK_TYPE_GESTURE_CLICK, button);
    g_signal_emit_by_name(g, "pressed", 1, x, y);
    g_signal_emit_by_name(g, "released", 1, x, y);
}

static gboolean key(GtkWidget* w, guint keyval) {
    GObject* c = controller(w, GTK_TYPE_EVENT_CONTROLLER_KEY, 0);
    gboolean taken = FALSE;
    /* The zeros are the keycode and the modifier state. "key-pressed" returns a gboolean, so the
       emission needs a place to store it as its last argument; "key-released" returns nothing.
       TRUE means that the widget used the key, FALSE leaves it to GTK. */
    g_signal_emit_by_name(c, "key-pressed", keyval, 0, 0, &taken);
    g_signal_emit_by_name(c, "key-released", keyval, 0, 0);
    return taken;
}

static void test_switch_steps_and_refuses(void) {
    GtkWidget* sw = kt_rotary_switch_new();
    /* No window adopts this switch, so the test takes the floating reference itself and releases
       it at the end. */
    g_object_ref_sink(sw);
    int nat = 0;
    gtk_widget_measure(sw, GTK_ORIENTATION_HORIZONTAL, -1, NULL, &nat, NULL, NULL);
    g_assert_cmpint(nat, ==, 30);
    gtk_widget_measure(sw, GTK_ORIENTATION_VERTICAL, -1, NULL, &nat, NULL, NULL);
    g_assert_cmpint(nat, ==, 50);
    g_assert_true(gtk_widget_get_focusable(sw));
    g_assert_false(gtk_widget_get_focus_on_click(sw));
    Counts c = {0, 0};
    g_signal_connect(sw, "changed", G_CALLBACK(on_changed), &c);
    g_signal_connect(sw, "notify::position", G_CALLBACK(on_notify), &c);
    KtRotarySwitch* s = KT_ROTARY_SWITCH(sw);
    click(sw, GDK_BUTTON_PRIMARY, 15, 25);
    click(sw, GDK_BUTTON_PRIMARY, 15, 25);
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 2);
    click(sw, GDK_BUTTON_SECONDARY, 15, 25);
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 1);
    kt_rotary_switch_set_position(s, 9);
    click(sw, GDK_BUTTON_PRIMARY, 15, 25); /* the end is not passed */
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 9);
    /* Two clicks up, one down and the jump to 9 make four; the click at 9 moved nothing and must
       not count. */
    g_assert_cmpint(c.changed, ==, 4);
    g_assert_cmpint(c.notified, ==, 4);

    /* The expectation must be registered before the write, and the check after it fails if no such
       warning came. The switch is decimal here, so 10 is one past its last position. */
    g_test_expect_message("ktRotarySwitch", G_LOG_LEVEL_WARNING, "KtRotarySwitch:position: *");
    g_object_set(sw, "position", 10, NULL);
    g_test_assert_expected_messages();
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 9);
    g_assert_cmpint(c.changed, ==, 4);
    /* GObject notifies by itself after g_object_set unless the property has explicit notification,
       so this also guards that flag: without it a refused write would still be announced. */
    g_assert_cmpint(c.notified, ==, 4);

    Counts mode = {0, 0};
    g_signal_connect(sw, "notify::switch-mode", G_CALLBACK(on_notify), &mode);
    g_object_set(sw, "switch-mode", KT_SWITCH_MODE_HEXADECIMAL, NULL);
    g_object_set(sw, "switch-mode", KT_SWITCH_MODE_HEXADECIMAL, NULL); /* no change, no notify */
    g_assert_cmpint(mode.notified, ==, 1);
    g_assert_cmpint(kt_rotary_switch_get_position_count(s), ==, 16);
    g_object_set(sw, "position", 15, NULL);
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 15);
    gtk_test_accessible_assert_role(GTK_ACCESSIBLE(sw), GTK_ACCESSIBLE_ROLE_SLIDER);
    /* The expected values travel as variable arguments and are read as doubles, so they must be
       written 15.0 and not 15. The maximum is the last position, one less than the count of 16,
       and the text is the digit shown. */
    gtk_test_accessible_assert_property(GTK_ACCESSIBLE(sw), GTK_ACCESSIBLE_PROPERTY_VALUE_NOW,
                                        15.0);
    gtk_test_accessible_assert_property(GTK_ACCESSIBLE(sw), GTK_ACCESSIBLE_PROPERTY_VALUE_MAX,
                                        15.0);
    gtk_test_accessible_assert_property(GTK_ACCESSIBLE(sw), GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, 0.0);
    gtk_test_accessible_assert_property(GTK_ACCESSIBLE(sw), GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT,
                                        "F");

    GdkRGBA red = {1, 0, 0, 1}, got;
    Counts colour = {0, 0};
    g_signal_connect(sw, "notify::background-color", G_CALLBACK(on_notify), &colour);
    g_object_set(sw, "background-color", &red, NULL);
    /* The same colour again: equal by value, so there is no second notify. */
    g_object_set(sw, "background-color", &red, NULL);
    kt_rotary_switch_get_background_color(s, &got);
    g_assert_true(gdk_rgba_equal(&got, &red));
    g_assert_cmpint(colour.notified, ==, 1);
    g_object_unref(sw);
}

static void test_keys_step_a_focused_switch(void) {
    GtkWidget* sw = kt_rotary_switch_new();
    GtkWidget* window = window_with(sw);
    wait_for_size(sw, 30, 50);
    gtk_widget_grab_focus(sw);
    KtRotarySwitch* s = KT_ROTARY_SWITCH(sw);
    Counts c = {0, 0};
    g_signal_connect(sw, "changed", G_CALLBACK(on_changed), &c);
    g_assert_true(key(sw, GDK_KEY_Up));
    key(sw, GDK_KEY_Up);
    key(sw, GDK_KEY_Down);
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 1);
    key(sw, GDK_KEY_Down);
    key(sw, GDK_KEY_Down); /* stops at 0 */
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 0);
    /* Up, Up and Down leave 1, the next Down reaches 0, and the last one has no effect: four
       changes from five keys. */
    g_assert_cmpint(c.changed, ==, 4);
    kt_rotary_switch_set_position(s, 9);
    /* Space goes from 9 round to 0, unlike the primary click, which stops at the end. */
    key(sw, GDK_KEY_space); /* wraps */
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 0);
    g_assert_false(key(sw, GDK_KEY_Tab)); /* GTK's */
    kt_rotary_switch_set_allow_arrow_keys(s, FALSE);
    g_assert_false(key(sw, GDK_KEY_Up));
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 0);
    gtk_widget_set_sensitive(sw, FALSE);
    /* key() reaches the controller directly, so GTK does not filter it out: the widget itself has
       to ignore the key. At 0 a step would show, as space would lead to 1. */
    key(sw, GDK_KEY_space);
    g_assert_cmpint(kt_rotary_switch_get_position(s), ==, 0);
    gtk_window_destroy(GTK_WINDOW(window));
}

static void test_panel_rules_and_messages(void) {
    GtkWidget* panel = kt_rotary_switch_panel_new();
    g_object_ref_sink(panel);
    KtRotarySwitchPanel* p = KT_ROTARY_SWITCH_PANEL(panel);
    g_object_set(panel, "num-switches", 4, "switch-mode", KT_SWITCH_MODE_HEXADECIMAL, NULL);
    Counts c = {0, 0};
    g_signal_connect(panel, "changed", G_CALLBACK(on_changed), &c);
    g_signal_connect(panel, "notify::setting", G_CALLBACK(on_notify), &c);
    kt_rotary_switch_panel_set_setting(p, "a0F1");
    /* The text comes back with its letters in the case they were written, not normalized. */
    g_assert_cmpstr(kt_rotary_switch_panel_get_setting(p), ==, "a0F1");
    g_assert_cmpint(kt_rotary_switch_panel_get_switch_position(p, 0), ==, 10);
    g_assert_cmpint(c.notified, ==, 1);
    /* How many "changed" signals one setting makes is not asserted; the number is kept as the base
       for the refusals that follow. */
    const int changed = c.changed;

    /* Too short, a character that is no hexadecimal digit, and too long for four switches. */
    static const char* bad[] = {"00", "12G4", "12345"};
    for (gsize i = 0; i < G_N_ELEMENTS(bad); ++i) {
        g_test_expect_message("ktRotarySwitch", G_LOG_LEVEL_WARNING,
                              "KtRotarySwitchPanel:setting: *");
        kt_rotary_switch_panel_set_setting(p, bad[i]);
        g_test_assert_expected_messages();
        g_assert_cmpstr(kt_rotary_switch_panel_get_setting(p), ==, "a0F1");
    }
    g_object_set(panel, "switch-mode", KT_SWITCH_MODE_DECIMAL, NULL);
    const char* before = kt_rotary_switch_panel_get_setting(p);
    /* The getter's string belongs to the panel, so a copy is kept for comparison after the next
       write. */
    char* kept = g_strdup(before);
    g_test_expect_message("ktRotarySwitch", G_LOG_LEVEL_WARNING, "KtRotarySwitchPanel:setting: *");
    kt_rotary_switch_panel_set_setting(p, "9A00"); /* A is no decimal digit: nothing turns */
    g_test_assert_expected_messages();
    g_assert_cmpstr(kt_rotary_switch_panel_get_setting(p), ==, kept);
    g_free(kept);
    /* The base was taken before the mode went to decimal, so neither that mode change nor the four
       refused settings may emit "changed". */
    g_assert_cmpint(c.changed, ==, changed);

    kt_rotary_switch_panel_set_setting(p, "0000");
    const int notified = c.notified, turned = c.changed;
    /* Switches count from 0 at the left, so index 2 is the third digit: "0000" becomes "0070". */
    kt_rotary_switch_panel_set_switch_position(p, 2, 7);
    g_assert_cmpstr(kt_rotary_switch_panel_get_setting(p), ==, "0070");
    g_assert_cmpint(c.changed, ==, turned + 1);
    g_assert_cmpint(c.notified, ==, notified + 1); /* once, however it came */

    Counts count = {0, 0};
    g_signal_connect(panel, "notify::num-switches", G_CALLBACK(on_notify), &count);
    g_test_expect_message("ktRotarySwitch", G_LOG_LEVEL_WARNING,
                          "KtRotarySwitchPanel:num-switches: *");
    g_object_set(panel, "num-switches", 9000, NULL);
    g_test_assert_expected_messages();
    g_assert_cmpint(kt_rotary_switch_panel_get_num_switches(p), ==, 4);
    g_assert_cmpint(count.notified, ==, 0);
    g_object_set(panel, "num-switches", 6, NULL);
    g_assert_cmpint(count.notified, ==, 1);
    /* The setting has one digit for each switch, so its length follows the new count. */
    g_assert_cmpint(strlen(kt_rotary_switch_panel_get_setting(p)), ==, 6);

    int w0 = 0, w1 = 0;
    gtk_widget_measure(panel, GTK_ORIENTATION_HORIZONTAL, -1, NULL, &w0, NULL, NULL);
    g_object_set(panel, "spacing", 20, NULL);
    gtk_widget_measure(panel, GTK_ORIENTATION_HORIZONTAL, -1, NULL, &w1, NULL, NULL);
    g_assert_cmpint(w1, >, w0); /* a measure of its own arrangement */
    int spacing = 0;
    g_object_get(panel, "spacing", &spacing, NULL);
    g_assert_cmpint(spacing, ==, 20);
    gtk_test_accessible_assert_role(GTK_ACCESSIBLE(panel), GTK_ACCESSIBLE_ROLE_GROUP);
    g_object_unref(panel);
}

/* Hostile sizes and counts: one warning each, the old value kept, a panel that still measures. */
static void test_panel_hostile_writes(void) {
    static const struct {
        const char* property;
        int value;
    } cases[] = {{"spacing", G_MAXINT},   {"inner-margin", G_MAXINT / 2}, {"outer-margin", 1 << 20},
                 {"switch-width", 32767}, {"switch-height", 32767},       {"num-switches", 9000}};
    GtkWidget* panel = kt_rotary_switch_panel_new();
    g_object_ref_sink(panel);
    /* One panel serves the whole loop and w0 is measured before the first write, so an effect left
       behind by one case also shows in the cases after it. */
    g_object_set(panel, "num-switches", 8, NULL);
    int w0 = 0;
    gtk_widget_measure(panel, GTK_ORIENTATION_HORIZONTAL, -1, NULL, &w0, NULL, NULL);
    for (gsize i = 0; i < G_N_ELEMENTS(cases); ++i) {
        int before = 0, after = 0, w = 0;
        g_object_get(panel, cases[i].property, &before, NULL);
        /* Registers one warning. The test framework makes warnings fatal by default, so a second
           one for the same write would end the test. */
        g_test_expect_message("ktRotarySwitch", G_LOG_LEVEL_WARNING, "KtRotarySwitchPanel:*");
        g_object_set(panel, cases[i].property, cases[i].value, NULL);
        g_test_assert_expected_messages();
        g_object_get(panel, cases[i].property, &after, NULL);
        g_assert_cmpint(after, ==, before);
        gtk_widget_measure(panel, GTK_ORIENTATION_HORIZONTAL, -1, NULL, &w, NULL, NULL);
        g_assert_cmpint(w, ==, w0);
    }
    g_object_unref(panel);
}

static GtkWidget* focused(GtkWidget* window) {
    return gtk_root_get_focus(GTK_ROOT(window));
}

static void tab(GtkWidget* window, GtkDirectionType direction) {
    /* The window's own focus signal, as the Tab key binding emits it, so GTK's real focus chain is
       walked without synthetic key events. */
    g_signal_emit_by_name(window, "move-focus", direction);
}

static void test_tab_walks_through_gtk_and_our_widgets(void) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    GtkWidget* entry = gtk_entry_new();
    GtkWidget* sw = kt_rotary_switch_new();
    GtkWidget* panel = kt_rotary_switch_panel_new();
    GtkWidget* button = gtk_button_new_with_label("OK");
    g_object_set(panel, "num-switches", 3, NULL);
    /* The order of appending is the Tab order asserted below: entry, switch, panel, button. */
    gtk_box_append(GTK_BOX(box), entry);
    gtk_box_append(GTK_BOX(box), sw);
    gtk_box_append(GTK_BOX(box), panel);
    gtk_box_append(GTK_BOX(box), button);
    GtkWidget* window = window_with(box);
    wait_for_size(sw, 30, 50);
    gtk_widget_grab_focus(entry);
    GtkWidget* text = focused(window); /* the entry's text inside it */
    KtRotarySwitchPanel* p = KT_ROTARY_SWITCH_PANEL(panel);

    tab(window, GTK_DIR_TAB_FORWARD);
    g_assert_true(focused(window) == sw);
    g_assert_cmpint(kt_rotary_switch_panel_get_focused_switch(p), ==, -1);
    for (int i = 0; i < 3; ++i) {
        tab(window, GTK_DIR_TAB_FORWARD);
        /* For GTK the panel is one focused widget throughout; it moves an inner focus over its
           switches and lets go after the last. Each is stepped once on the way, which gives "111". */
        g_assert_true(focused(window) == panel);
        g_assert_cmpint(kt_rotary_switch_panel_get_focused_switch(p), ==, i);
        g_assert_true(key(panel, GDK_KEY_Up)); /* the focused switch steps */
    }
    g_assert_cmpstr(kt_rotary_switch_panel_get_setting(p), ==, "111");
    tab(window, GTK_DIR_TAB_FORWARD);
    g_assert_true(focused(window) == button);
    tab(window, GTK_DIR_TAB_BACKWARD);
    g_assert_true(focused(window) == panel);
    /* Coming from behind, the panel starts at its last switch, index 2, rather than at 0. */
    g_assert_cmpint(kt_rotary_switch_panel_get_focused_switch(p), ==, 2);
    tab(window, GTK_DIR_TAB_BACKWARD);
    g_assert_cmpint(kt_rotary_switch_panel_get_focused_switch(p), ==, 1);
    tab(window, GTK_DIR_TAB_BACKWARD);
    tab(window, GTK_DIR_TAB_BACKWARD);
    g_assert_true(focused(window) == sw);
    tab(window, GTK_DIR_TAB_BACKWARD);
    g_assert_true(focused(window) == text);

    /* A click steps a switch and does not take the focus. */
    GdkRectangle r;
    /* The rectangle is in the panel's coordinates, as click() expects, so its centre hits switch 1
       and "111" becomes "121". */
    g_assert_true(kt_rotary_switch_panel_get_switch_rect(p, 1, &r));
    click(panel, GDK_BUTTON_PRIMARY, r.x + r.width / 2.0, r.y + r.height / 2.0);
    g_assert_cmpstr(kt_rotary_switch_panel_get_setting(p), ==, "121");
    g_assert_true(focused(window) == text);
    gtk_window_destroy(GTK_WINDOW(window));
}

static void test_builder(void) {
    static const char ui[] = "<interface>"
                             " <object class='GtkBox' id='box'>"
                             "  <child><object class='KtRotarySwitchPanel' id='panel'>"
                             "   <property name='num-switches'>4</property>"
                             "   <property name='switch-mode'>hexadecimal</property>"
                             "   <property name='setting'>BEEF</property>"
                             "   <property name='caption'>Address</property>"
                             "   <property name='border-style'>raised</property>"
                             "  </object></child>"
                             "  <child><object class='KtRotarySwitch' id='switch'>"
                             "   <property name='position'>7</property>"
                             "   <property name='allow-arrow-keys'>false</property>"
                             "  </object></child>"
                             " </object>"
                             "</interface>";
    /* Registers the types first, so that the builder can find the class names in the XML. In that
       text the count and mode stand before the setting, because BEEF needs four hexadecimal
       switches. */
    kt_rotary_switch_types_init();
    GtkBuilder* builder = gtk_builder_new_from_string(ui, -1);
    /* The builder owns the objects it returns, so they are used before it is unreferenced. The
       strings from g_object_get are copies and are freed here. */
    GObject* panel = gtk_builder_get_object(builder, "panel");
    GObject* sw = gtk_builder_get_object(builder, "switch");
    g_assert_true(KT_IS_ROTARY_SWITCH_PANEL(panel));
    g_assert_true(KT_IS_ROTARY_SWITCH(sw));
    char *setting = NULL, *caption = NULL;
    KtBorderStyle border;
    g_object_get(panel, "setting", &setting, "caption", &caption, "border-style", &border, NULL);
    g_assert_cmpstr(setting, ==, "BEEF");
    g_assert_cmpstr(caption, ==, "Address");
    g_assert_cmpint(border, ==, KT_BORDER_STYLE_RAISED);
    g_assert_cmpint(kt_rotary_switch_get_position(KT_ROTARY_SWITCH(sw)), ==, 7);
    g_assert_false(kt_rotary_switch_get_allow_arrow_keys(KT_ROTARY_SWITCH(sw)));
    g_free(setting);
    g_free(caption);
    g_object_unref(builder);
}

int main(int argc, char** argv) {
    /* Sets up GLib's test framework as well as GTK, so it must run before the first test is added. */
    gtk_test_init(&argc, &argv, NULL);
    g_test_add_func("/gtk/switch/pixels", test_switch_pixels);
    g_test_add_func("/gtk/panel/pixels", test_panel_pixels);
    g_test_add_func("/gtk/switch/device-pixels", test_switch_device_pixels);
    g_test_add_func("/gtk/panel/device-pixels", test_panel_device_pixels);
    g_test_add_func("/gtk/switch/steps-and-refuses", test_switch_steps_and_refuses);
    g_test_add_func("/gtk/switch/keys", test_keys_step_a_focused_switch);
    g_test_add_func("/gtk/panel/rules-and-messages", test_panel_rules_and_messages);
    g_test_add_func("/gtk/panel/hostile-writes", test_panel_hostile_writes);
    g_test_add_func("/gtk/focus/tab", test_tab_walks_through_gtk_and_our_widgets);
    g_test_add_func("/gtk/builder", test_builder);
    return g_test_run();
}
