#pragma once
// What the FLTK widgets share: the application of ours as a guest on FLTK's loop (one GuestHost
// on Fl::add_timeout and FLTK's clipboard), and the surface through which a widget shows one
// hidden form of ours. Internal to the FLTK library.
#include "kt/forms/Form.h"
#include "kt/platform/guest/GuestPlatform.h"

#include <FL/Fl_Widget.H>

#include <functional>
#include <vector>

namespace kt::fltk {

// Our application's platform when it is the guest platform on FLTK; opened on first use. Null,
// after one warning, when the program opened our application on a platform of its own.
GuestPlatform* Guest();

// Our messages (a refused write) as FLTK reports them: Fl::warning.
void Warn(const char* what, const std::exception& e);

// The screen scale FLTK draws the widget's window at (1 before FLTK 1.4).
float ScaleOf(const Fl_Widget& widget);

class Surface : public GuestWindowClient {
public:
    // `form` has its window; it and `widget` outlive the surface.
    Surface(Fl_Widget& widget, TForm& form);
    ~Surface() override;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void Draw();
    // An FLTK event; answers as Fl_Widget::handle does. `arrows`: the focused control takes
    // the arrows. Tab is left to FLTK's navigation.
    int Handle(int event, bool arrows);
    void Focus(bool in);
    void Flush();

    std::function<void(int, int)> OnResized;

    void Repaint(WindowId window, std::span<const PlatformRect> rects) override;
    void Resized(WindowId window, int width, int height) override;

private:
    void Deliver(PlatformEvent event);
    void Point(int& x, int& y) const;

    Fl_Widget& m_widget;
    WindowId m_window;
    std::vector<uint8_t> m_rgb; // the presented pixels as FLTK draws them
    bool m_stale = true;
};

} // namespace kt::fltk
