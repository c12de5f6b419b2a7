#pragma once
// What the GTK widgets share: the application of ours as a guest on GLib's main loop (one
// GuestHost on GLib's timers and GDK's clipboard), and the surface through which a widget shows
// one hidden form of ours. Internal to the GTK library.
#include "kt/forms/Form.h"
#include "kt/platform/guest/GuestPlatform.h"

#include <gtk/gtk.h>

#include <functional>

namespace kt::gtk {

// Our application's platform when it is the guest platform on GTK; opened on first use. Null,
// after one warning, when the program opened our application on a platform of its own.
GuestPlatform* Guest();

// Our messages (a refused write) as GTK widgets report them: a g_warning.
void Warn(const char* what, const std::exception& e);

// One widget's hidden form on the guest platform: its pixels snapshot at the widget's scale,
// the widget's input pushed in as the platform's events. The widget's controllers are made
// here: a click gesture for each button, motion, keys and focus.
class Surface : public GuestWindowClient {
public:
    // `form` has its window; it and `widget` outlive the surface.
    Surface(GtkWidget* widget, TForm& form);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    WindowId Window() const { return m_window; }
    // The widget's scale factor, and the same as pixels per inch (KT_SCALE's measure).
    int Scale() const;
    int PixelsPerInch() const { return Scale() * kBasePixelsPerInch; }

    void Snapshot(GtkSnapshot* snapshot);
    void Focus(bool in);
    // Runs what a property write left pending: the picture of the change.
    void Flush();

    // Our side resized the form (a panel arranging itself).
    std::function<void(int, int)> OnResized;
    // The focused control takes the arrows.
    std::function<bool()> Arrows;
    // After our focus came in (a panel picks its switch).
    std::function<void()> OnFocusIn;

    void Repaint(WindowId window, std::span<const PlatformRect> rects) override;
    void Resized(WindowId window, int width, int height) override;

private:
    void Deliver(PlatformEvent event);
    bool Key(guint keyval, GdkModifierType state, bool down);
    void Button(GtkGestureClick* gesture, double x, double y, bool down);
    static void Pressed(GtkGestureClick* g, int, double x, double y, Surface* s);
    static void Released(GtkGestureClick* g, int, double x, double y, Surface* s);
    static void Motion(GtkEventControllerMotion* c, double x, double y, Surface* s);
    static void Left(GtkEventControllerMotion* c, Surface* s);
    static gboolean KeyPressed(GtkEventControllerKey* c, guint keyval, guint, GdkModifierType st,
                               Surface* s);
    static void KeyReleased(GtkEventControllerKey* c, guint keyval, guint, GdkModifierType st,
                            Surface* s);
    static void Entered(GtkEventControllerFocus* c, Surface* s);
    static void FocusLeft(GtkEventControllerFocus* c, Surface* s);

    GtkWidget* m_widget;
    WindowId m_window;
    GdkTexture* m_texture = nullptr; // the presented pixels; dropped when stale
    std::vector<GtkEventController*> m_controllers;
};

} // namespace kt::gtk
