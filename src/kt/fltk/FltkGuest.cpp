#include "kt/fltk/FltkGuest.h"

#include "kt/controls/WindowHost.h"
#include "kt/forms/Application.h"
#include "kt/forms/GuestApplication.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <cmath>

namespace kt::fltk {

namespace {

// Our timers on one FLTK timeout; lives for the rest of the program, as our application does.
class FltkHost : public GuestHost {
public:
    void ScheduleTimer(TimePoint due) override {
        Fl::remove_timeout(&FltkHost::Due, this);
        if (due == kNoDeadline)
            return;
        const auto wait = std::chrono::duration<double>(due - Clock::now()).count();
        Fl::add_timeout(std::max(0.0, wait), &FltkHost::Due, this);
    }
    void ShowMessage(const std::string& title, const std::string& text) override {
        Fl::warning("%s: %s", title.c_str(), text.c_str());
    }

private:
    static void Due(void*) {
        try {
            if (GuestPlatform* guest = Guest())
                guest->RunDue();
        } catch (const std::exception& e) {
            Warn("ktRotarySwitch", e);
        }
    }
};

FltkHost& Host() {
    static FltkHost* host = new FltkHost; // never freed: our application outlives every widget
    return *host;
}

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
    if (s & FL_BUTTON3)
        m |= kModRight;
    if (s & FL_BUTTON2)
        m |= kModMiddle;
    return m;
}

} // namespace

GuestPlatform* Guest() {
    GuestPlatform* guest = StartGuestApplication(Host());
    static bool warned = false;
    if (!guest && !warned) {
        warned = true;
        Fl::warning("ktRotarySwitch: the application runs on the %s platform; the FLTK widgets "
                    "stay empty",
                    Application->GetPlatform()->Name());
    }
    return guest;
}

void Warn(const char* what, const std::exception& e) {
    const auto* ke = dynamic_cast<const Exception*>(&e);
    Fl::warning("%s: %s", what, ke ? ke->Message().c_str() : e.what());
}

float ScaleOf(const Fl_Widget& widget) {
#if defined(FL_ABI_VERSION) && FL_ABI_VERSION >= 10400
    const Fl_Window* w = widget.top_window();
    return std::max(0.1f, Fl::screen_scale(w ? w->screen_num() : 0));
#else
    (void)widget;
    return 1.0f;
#endif
}

Surface::Surface(Fl_Widget& widget, TForm& form)
    : m_widget(widget), m_window(form.Host()->Window()) {
    if (GuestPlatform* guest = Guest())
        guest->SetClient(m_window, this);
}

Surface::~Surface() {
    if (GuestPlatform* guest = Guest(); guest && guest->Find(m_window))
        guest->SetClient(m_window, nullptr);
}

void Surface::Deliver(PlatformEvent event) {
    event.Window = m_window;
    try {
        if (GuestPlatform* guest = Guest())
            guest->Deliver(std::move(event));
    } catch (const std::exception& e) {
        Warn("ktRotarySwitch", e);
    }
}

void Surface::Flush() {
    try {
        if (GuestPlatform* guest = Guest())
            guest->RunPending();
    } catch (const std::exception& e) {
        Warn("ktRotarySwitch", e);
    }
}

void Surface::Draw() {
    GuestPlatform* guest = Guest();
    const PixelView pixels = guest ? guest->Pixels(m_window) : PixelView{};
    if (!pixels.Data || pixels.Width < 1 || pixels.Height < 1)
        return;
    const size_t size = size_t(pixels.Width) * size_t(pixels.Height) * 3;
    if (m_stale || m_rgb.size() != size) {
        m_rgb.resize(size);
        for (int y = 0; y < pixels.Height; ++y) {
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
    m_stale = true;
    m_widget.redraw();
}

void Surface::Resized(WindowId, int width, int height) {
    if (OnResized)
        OnResized(width, height);
}

void Surface::Point(int& x, int& y) const {
    const float s = ScaleOf(m_widget);
    x = int(std::floor((Fl::event_x() - m_widget.x()) * s));
    y = int(std::floor((Fl::event_y() - m_widget.y()) * s));
}

void Surface::Focus(bool in) {
    Deliver({.Kind = in ? EventKind::FocusGained : EventKind::FocusLost});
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
        uint16_t mods = Modifiers();
        if (event == FL_PUSH) {
            mods |= id == MouseButtonId::Left    ? kModLeft
                    : id == MouseButtonId::Right ? kModRight
                                                 : kModMiddle;
            Deliver({.Kind = EventKind::MouseMove, .X = x, .Y = y, .Modifiers = mods});
        }
        Deliver({.Kind = event == FL_PUSH ? EventKind::MouseDown : EventKind::MouseUp,
                 .X = x,
                 .Y = y,
                 .Button = id,
                 .Modifiers = mods});
        return 1;
    }
    case FL_ENTER:
        return 1; // for FL_MOVE
    case FL_MOVE:
    case FL_DRAG:
        Point(x, y);
        Deliver({.Kind = EventKind::MouseMove, .X = x, .Y = y, .Modifiers = Modifiers()});
        return 1;
    case FL_LEAVE:
        Deliver({.Kind = EventKind::MouseLeave});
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
            return 0;
        }
        if ((key != VK_SPACE && !arrows) || (Fl::event_state() & (FL_CTRL | FL_ALT)) ||
            !m_widget.active_r())
            return 0;
        Deliver({.Kind = event == FL_KEYBOARD ? EventKind::KeyDown : EventKind::KeyUp,
                 .Key = key,
                 .Modifiers = Modifiers()});
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace kt::fltk
