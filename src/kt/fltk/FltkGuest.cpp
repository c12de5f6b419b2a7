/*
 * Runs our application as a guest on FLTK's event loop and shows one form of it inside an FLTK
 * widget. The host is made and installed during static initialization and keeps the next due time
 * as a single FLTK timeout. Input goes through Handle, which turns FLTK's coordinates, buttons and
 * keys into those HostSurface takes. Pictures come back through Repaint, which only marks the
 * converted pixels stale and asks for a redraw; Draw converts and paints them when FLTK calls for
 * it.
 */
#include "kt/fltk/FltkGuest.h"

#include "kt/forms/GuestApplication.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

namespace kt::fltk {

namespace {

// Our timers on one FLTK timeout; lives for the rest of the program, as our application does.
class FltkHost : public ToolkitHost {
public:
    FltkHost() : ToolkitHost("the FLTK widgets") {}
    void ScheduleTimer(TimePoint due) override {
        // Fl::add_timeout would queue another call beside a pending one, so the old one goes
        // first; with kNoDeadline none is left.
        Fl::remove_timeout(&FltkHost::Due, this);
        if (due == kNoDeadline)
            return;
        // FLTK takes seconds: 250 ms becomes 0.25.
        Fl::add_timeout(MillisecondsUntil(due) / 1000.0, &FltkHost::Due, this);
    }
    // The text goes in as an argument because Fl::warning reads its first parameter as a printf
    // format, and a percent sign in the message would be taken for a conversion.
    void Warning(const std::string& text) override { Fl::warning("%s", text.c_str()); }

private:
    static void Due(void* data) { static_cast<FltkHost*>(data)->TimerDue(); }
};

// Before anything else: a program that links the widgets opens our application on the guest
// platform, whoever opens it first (the first widget, or the program's own Initialize).
[[maybe_unused]] const bool g_installed = (InstallGuestPlatform(Host()), true);

uint16_t Modifiers() {
    const int s = Fl::event_state();
    uint16_t m = 0;
    if (s & FL_SHIFT)
        m |= kModShift;
    if (s & FL_CTRL)
        m |= kModCtrl;
    if (s & FL_ALT)
        m |= kModAlt;
    if (s & FL_BUTTON1)
        m |= kModLeft;
    // FLTK numbers the middle button 2 and the right one 3.
    if (s & FL_BUTTON3)
        m |= kModRight;
    if (s & FL_BUTTON2)
        m |= kModMiddle;
    return m;
}

} // namespace

ToolkitHost& Host() {
    // Made on the first call, so g_installed and other static initializers can use it in whatever
    // order they run.
    static FltkHost* host = new FltkHost; // never freed: our application outlives every widget
    return *host;
}

HostScale ScaleOf(const Fl_Widget& widget) {
#if defined(FL_ABI_VERSION) && FL_ABI_VERSION >= 10400
    const Fl_Window* w = widget.top_window();
    return HostScale(Fl::screen_scale(w ? w->screen_num() : 0));
#else
    (void)widget;
    return HostScale(1);
#endif
}

Surface::Surface(Fl_Widget& widget, TForm& form)
    : HostSurface(fltk::Host(), form), m_widget(widget) {}

void Surface::Draw() {
    const PixelView pixels = Pixels();
    if (!pixels.Data || pixels.Width < 1 || pixels.Height < 1)
        return;
    const size_t size = size_t(pixels.Width) * size_t(pixels.Height) * 3;
    // A redraw that follows no Repaint, such as an uncovered window, reuses the converted pixels.
    if (m_stale || m_rgb.size() != size) {
        m_rgb.resize(size);
        for (int y = 0; y < pixels.Height; ++y) {
            // Input rows are Stride bytes apart and may be padded; output rows are packed. Red and
            // blue change places, as FLTK wants RGB.
            const uint8_t* in = pixels.Data + size_t(y) * size_t(pixels.Stride);
            uint8_t* out = &m_rgb[size_t(y) * size_t(pixels.Width) * 3];
            for (int x = 0; x < pixels.Width; ++x, in += 3, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
        m_stale = false;
    }
#if defined(FL_ABI_VERSION) && FL_ABI_VERSION >= 10400
    // One picture pixel a device pixel: FLTK 1.4 draws a scaled image at the screen's scale.
    Fl_RGB_Image image(m_rgb.data(), pixels.Width, pixels.Height, 3);
    image.scale(m_widget.w(), m_widget.h(), 0, 1);
    image.draw(m_widget.x(), m_widget.y());
#else
    fl_draw_image(m_rgb.data(), m_widget.x(), m_widget.y(), pixels.Width, pixels.Height, 3);
#endif
}

void Surface::Repaint(WindowId, std::span<const PlatformRect> rects) {
    if (rects.empty())
        return;
    // The conversion waits for Draw, so several repaints before it cost one. The rectangles are
    // not used further: the whole widget is redrawn.
    m_stale = true;
    m_widget.redraw();
}

void Surface::Point(int& x, int& y) const {
    const HostScale scale = ScaleOf(m_widget);
    // FLTK's event position is relative to the window: 50 in a widget at 20 is 30 units into the
    // form, then scaled to device pixels.
    x = scale.PointToDevice(Fl::event_x() - m_widget.x());
    y = scale.PointToDevice(Fl::event_y() - m_widget.y());
}

int Surface::Handle(int event, bool arrows) {
    int x = 0, y = 0;
    switch (event) {
    case FL_PUSH:
    case FL_RELEASE: {
        if (!m_widget.active_r())
            return 0;
        const int b = Fl::event_button();
        const MouseButtonId id = b == FL_RIGHT_MOUSE    ? MouseButtonId::Right
                                 : b == FL_MIDDLE_MOUSE ? MouseButtonId::Middle
                                                        : MouseButtonId::Left;
        Point(x, y);
        if (event == FL_PUSH)
            Press(x, y, id, Modifiers());
        else
            Release(x, y, id, Modifiers());
        return 1;
    }
    case FL_ENTER:
        return 1; // for FL_MOVE
    case FL_MOVE:
    case FL_DRAG:
        Point(x, y);
        Move(x, y, Modifiers());
        return 1;
    case FL_LEAVE:
        Leave();
        return 1;
    case FL_FOCUS:
    case FL_UNFOCUS:
        Focus(event == FL_FOCUS);
        m_widget.redraw();
        return 1;
    case FL_KEYBOARD:
    case FL_KEYUP: {
        uint16_t key = 0;
        switch (Fl::event_key()) {
        case ' ':
            key = VK_SPACE;
            break;
        case FL_Up:
            key = VK_UP;
            break;
        case FL_Down:
            key = VK_DOWN;
            break;
        case FL_Left:
            key = VK_LEFT;
            break;
        case FL_Right:
            key = VK_RIGHT;
            break;
        default:
            // Answering 0 leaves the key, Tab among them, to FLTK.
            return 0;
        }
        if (!m_widget.active_r())
            return 0;
        return Key(key, event == FL_KEYBOARD, Modifiers(), false, arrows) ? 1 : 0;
    }
    default:
        return 0;
    }
}

} // namespace kt::fltk
