#pragma once
// What the FLTK widgets share: the application of ours as a guest on FLTK's loop (one
// ToolkitHost on Fl::add_timeout), and the surface through which a widget shows one hidden form
// of ours. Internal to the FLTK library.
#include "kt/hosted/HostScale.h"
#include "kt/hosted/HostSurface.h"

#include <FL/Fl_Widget.H>

#include <vector>

namespace kt::fltk {

// The FLTK widgets' host, installed before anything else; lives for the rest of the program.
// Our messages (a refused write) are Fl::warnings.
ToolkitHost& Host();

// The screen scale FLTK draws the widget's window at (1 before FLTK 1.4).
HostScale ScaleOf(const Fl_Widget& widget);

class Surface : public HostSurface {
public:
    // `form` has its window; it and `widget` outlive the surface.
    Surface(Fl_Widget& widget, TForm& form);

    void Draw();
    // An FLTK event; answers as Fl_Widget::handle does. `arrows`: the focused control takes
    // the arrows. Tab is left to FLTK's navigation.
    int Handle(int event, bool arrows);

    void Repaint(WindowId window, std::span<const PlatformRect> rects) override;

private:
    void Point(int& x, int& y) const;

    Fl_Widget& m_widget;
    std::vector<uint8_t> m_rgb; // the presented pixels as FLTK draws them
    bool m_stale = true;
};

} // namespace kt::fltk
