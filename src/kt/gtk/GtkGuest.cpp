/*
 * Runs the application's timers on GLib's main loop and joins a GTK widget to a hidden form. Input
 * arrives through event controllers, whose static handlers turn it into device pixels and virtual
 * keys for the HostSurface base. Output goes the other way: Repaint drops the cached texture and
 * queues a draw, and the next Snapshot builds a new texture from the form's pixels.
 */
#include "kt/gtk/GtkGuest.h"

#include "kt/forms/GuestApplication.h"

#include <algorithm>

namespace kt::gtk {

namespace {

// Our timers on one GLib timeout; lives for the rest of the program, as our application does.
class GtkHost : public ToolkitHost {
public:
    GtkHost() : ToolkitHost("the GTK widgets") {}
    // At most one GLib source is pending: a new due time replaces the old one, and kNoDeadline
    // just cancels it.
    void ScheduleTimer(TimePoint due) override {
        if (m_source) {
            g_source_remove(m_source);
            m_source = 0;
        }
        if (due == kNoDeadline)
            return;
        m_source = g_timeout_add_full(G_PRIORITY_DEFAULT, guint(MillisecondsUntil(due)),
                                      &GtkHost::Due, this, nullptr);
    }
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    void Warning(const std::string& text) override { g_warning("%s", text.c_str()); }

private:
    static gboolean Due(gpointer data) {
        auto* host = static_cast<GtkHost*>(data);
        // Cleared before TimerDue, which may schedule again. The running source ends by the return
        // value below, so ScheduleTimer must not remove it, and a new id stored meanwhile must not
        // be overwritten.
        host->m_source = 0;
        host->TimerDue();
        return G_SOURCE_REMOVE;
    }
    guint m_source = 0;
};

// Before anything else: a program that links the widgets opens our application on the guest
// platform, whoever opens it first (the first widget, or the program's own Initialize).
[[maybe_unused]] const bool g_installed = (InstallGuestPlatform(Host()), true);

uint16_t Modifiers(GdkModifierType state) {
    uint16_t m = 0;
    if (state & GDK_SHIFT_MASK)
        m |= kModShift;
    if (state & GDK_CONTROL_MASK)
        m |= kModCtrl;
    if (state & GDK_ALT_MASK)
        m |= kModAlt;
    if (state & GDK_BUTTON1_MASK)
        m |= kModLeft;
    // GDK numbers the middle button 2 and the right one 3.
    if (state & GDK_BUTTON3_MASK)
        m |= kModRight;
    if (state & GDK_BUTTON2_MASK)
        m |= kModMiddle;
    return m;
}

GdkModifierType StateOf(gpointer controller) {
    return gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller));
}

} // namespace

// A function-local static, so the host exists as soon as a static initialiser such as g_installed
// asks for it.
ToolkitHost& Host() {
    static GtkHost* host = new GtkHost; // never freed: our application outlives every widget
    return *host;
}

// Held to at least 1 because Snapshot divides by the ratio.
HostScale ScaleOf(GtkWidget* widget) {
    return HostScale(std::max(1, gtk_widget_get_scale_factor(widget)));
}

Surface::Surface(GtkWidget* widget, TForm& form)
    : HostSurface(gtk::Host(), form), m_widget(widget) {
    // One gesture a button: each knows its button outside an event too.
    for (guint button : {GDK_BUTTON_PRIMARY, GDK_BUTTON_MIDDLE, GDK_BUTTON_SECONDARY}) {
        GtkGesture* click = gtk_gesture_click_new();
        gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), button);
        g_signal_connect(click, "pressed", G_CALLBACK(&Surface::Pressed), this);
        g_signal_connect(click, "released", G_CALLBACK(&Surface::Released), this);
        m_controllers.push_back(GTK_EVENT_CONTROLLER(click));
    }
    GtkEventController* motion = gtk_event_controller_motion_new();
    g_signal_connect(motion, "motion", G_CALLBACK(&Surface::Motion), this);
    g_signal_connect(motion, "leave", G_CALLBACK(&Surface::Left), this);
    m_controllers.push_back(motion);
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed", G_CALLBACK(&Surface::KeyPressed), this);
    g_signal_connect(keys, "key-released", G_CALLBACK(&Surface::KeyReleased), this);
    m_controllers.push_back(keys);
    GtkEventController* focus = gtk_event_controller_focus_new();
    g_signal_connect(focus, "enter", G_CALLBACK(&Surface::Entered), this);
    g_signal_connect(focus, "leave", G_CALLBACK(&Surface::FocusLeft), this);
    m_controllers.push_back(focus);
    // Adding a controller hands the widget the reference it was made with. The extra one keeps the
    // controller valid until the destructor has disconnected it, even if the widget lets go of it
    // first.
    for (GtkEventController* c : m_controllers) {
        g_object_ref(c);
        gtk_widget_add_controller(widget, c);
    }
}

Surface::~Surface() {
    for (GtkEventController* c : m_controllers) {
        // The handlers carry this surface as their data, and a controller may live on with the
        // widget, so they must not fire after this point.
        g_signal_handlers_disconnect_by_data(c, this);
        g_object_unref(c);
    }
    if (m_texture)
        g_object_unref(m_texture);
}

void Surface::Snapshot(GtkSnapshot* snapshot) {
    const PixelView pixels = Pixels();
    if (!pixels.Data || pixels.Width < 1 || pixels.Height < 1)
        return;
    // A texture of another size than the form's pixels is stale even when no Repaint has dropped
    // it.
    if (m_texture && (gdk_texture_get_width(m_texture) != pixels.Width ||
                      gdk_texture_get_height(m_texture) != pixels.Height)) {
        g_object_unref(m_texture);
        m_texture = nullptr;
    }
    if (!m_texture) {
        // The guest keeps its pixels as B, G, R bytes: GDK takes them as they are.
        GBytes* bytes = g_bytes_new(pixels.Data, size_t(pixels.Stride) * size_t(pixels.Height));
        // g_bytes_new has copied the pixels, so the form can draw on without altering a texture
        // already handed to GTK.
        m_texture = gdk_memory_texture_new(pixels.Width, pixels.Height, GDK_MEMORY_B8G8R8, bytes,
                                           size_t(pixels.Stride));
        g_bytes_unref(bytes);
    }
    // One texture pixel a device pixel: sharp at the surface's scale.
    const double s = ScaleOf(m_widget).Ratio();
    // At scale 2, pixels of 60 by 100 fill 30 by 50 application pixels.
    const graphene_rect_t bounds =
        GRAPHENE_RECT_INIT(0, 0, float(pixels.Width / s), float(pixels.Height / s));
    gtk_snapshot_append_texture(snapshot, m_texture, &bounds);
}

// The rectangles only tell whether anything changed: the whole texture is dropped and the whole
// widget redrawn.
void Surface::Repaint(WindowId, std::span<const PlatformRect> rects) {
    if (rects.empty())
        return;
    if (m_texture) {
        g_object_unref(m_texture);
        m_texture = nullptr;
    }
    gtk_widget_queue_draw(m_widget);
}

void Surface::Button(GtkGestureClick* gesture, double x, double y, bool down) {
    const guint button = gtk_gesture_single_get_button(GTK_GESTURE_SINGLE(gesture));
    // Left is the fallback, and since the constructor makes gestures for three buttons only, it
    // stands for the primary one.
    const MouseButtonId id = button == GDK_BUTTON_SECONDARY ? MouseButtonId::Right
                             : button == GDK_BUTTON_MIDDLE  ? MouseButtonId::Middle
                                                            : MouseButtonId::Left;
    const HostScale scale = ScaleOf(m_widget);
    // GTK reports application pixels, the form expects device pixels: x = 10 at scale 2 is 20.
    const int px = scale.PointToDevice(x), py = scale.PointToDevice(y);
    if (down)
        Press(px, py, id, Modifiers(StateOf(gesture)));
    else
        Release(px, py, id, Modifiers(StateOf(gesture)));
}

void Surface::Pressed(GtkGestureClick* g, int, double x, double y, Surface* s) {
    s->Button(g, x, y, true);
}

void Surface::Released(GtkGestureClick* g, int, double x, double y, Surface* s) {
    s->Button(g, x, y, false);
}

void Surface::Motion(GtkEventControllerMotion* c, double x, double y, Surface* s) {
    const HostScale scale = ScaleOf(s->m_widget);
    s->Move(scale.PointToDevice(x), scale.PointToDevice(y), Modifiers(StateOf(c)));
}

void Surface::Left(GtkEventControllerMotion*, Surface* s) {
    s->Leave();
}

// A key our controls take (space, the arrows); the others are left to GTK.
bool Surface::Key(guint keyval, GdkModifierType state, bool down) {
    uint16_t key = 0;
    // The keypad's keys become the same virtual keys as the main ones, so the form need not tell
    // them apart.
    switch (keyval) {
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        key = VK_SPACE;
        break;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        key = VK_UP;
        break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        key = VK_DOWN;
        break;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        key = VK_LEFT;
        break;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        key = VK_RIGHT;
        break;
    default:
        return false;
    }
    if (!gtk_widget_is_sensitive(m_widget))
        return false;
    // Without an Arrows callback the focused control counts as not taking the arrows.
    return HostSurface::Key(key, down, Modifiers(state), false, Arrows && Arrows());
}

// TRUE stops the key here, FALSE lets GTK pass it on. A release has no such answer, so KeyReleased
// drops the result.
gboolean Surface::KeyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType st,
                             Surface* s) {
    return s->Key(keyval, st, true);
}

void Surface::KeyReleased(GtkEventControllerKey*, guint keyval, guint, GdkModifierType st,
                          Surface* s) {
    s->Key(keyval, st, false);
}

// The form hears of the focus before OnFocusIn runs, so the callback can pick a switch on a form
// that already has it.
void Surface::Entered(GtkEventControllerFocus*, Surface* s) {
    s->Focus(true);
    if (s->OnFocusIn)
        s->OnFocusIn();
}

void Surface::FocusLeft(GtkEventControllerFocus*, Surface* s) {
    s->Focus(false);
}

} // namespace kt::gtk
