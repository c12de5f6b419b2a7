#pragma once
// What the GTK widgets share: the application of ours as a guest on GLib's main loop (one
// ToolkitHost on GLib's timers), and the surface through which a widget shows one hidden form
// of ours. Internal to the GTK library.
#include "kt/hosted/HostScale.h"
#include "kt/hosted/HostSurface.h"

#include <gtk/gtk.h>

#include <functional>
#include <vector>

namespace kt::gtk {

// The GTK widgets' host, installed before anything else; lives for the rest of the program.
// Our messages (a refused write) are g_warnings.
ToolkitHost& Host();

// A widget's scale: its scale factor.
HostScale ScaleOf(GtkWidget* widget);

// One widget's hidden form on the guest platform: its pixels snapshot at the widget's scale,
// the widget's input pushed in as the platform's events. The widget's controllers are made
// here: a click gesture for each button, motion, keys and focus.
class Surface : public HostSurface {
public:
    // `form` has its window; it and `widget` outlive the surface.
    Surface(GtkWidget* widget, TForm& form);
    ~Surface() override;

    void Snapshot(GtkSnapshot* snapshot);

    // The focused control takes the arrows.
    std::function<bool()> Arrows;
    // After our focus came in (a panel picks its switch).
    std::function<void()> OnFocusIn;

    void Repaint(WindowId window, std::span<const PlatformRect> rects) override;

private:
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
    GdkTexture* m_texture = nullptr; // the presented pixels; dropped when stale
    std::vector<GtkEventController*> m_controllers;
};

} // namespace kt::gtk
