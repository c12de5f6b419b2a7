#include "kt/platform/wayland/WlMessageBox.h"

#include "kt/graphics/Bitmap.h"
#include "kt/platform/VirtualKeys.h"
#include "kt/platform/wayland/WaylandPlatform.h"
#include "kt/platform/wayland/WlConnection.h"
#include "kt/platform/wayland/WlKeyboard.h"
#include "kt/platform/wayland/WlTransfer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kt {

void WaylandPlatform::ShowMessage(WindowId owner, const std::string& title,
                                  const std::string& text) {
    const PlatformRect output = m_connection->OutputBounds();
    const WlMessageBoxPicture picture(text, m_scale, output.W > 0 ? output.W : 1024,
                                      output.H > 0 ? output.H : 768);
    if (!picture.HasFont()) {
        // Without a font the box could show no text: it goes where a user may still read it.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    WindowSpec spec;
    spec.Title = title;
    spec.ClientWidth = picture.Width();
    spec.ClientHeight = picture.Height();
    spec.Role = WindowRole::Dialog;
    spec.TitleButtons = kTitleClose;
    const WindowId box = CreateWindow(spec);
    Find(box)->Owner = Find(owner) ? owner : kNoWindow;
    ShowWindow(box, true);

    TBitmap bitmap;
    bool pressed = false, onButton = false;
    const auto paint = [&](bool all) {
        picture.Paint(bitmap, pressed && onButton);
        const TPixelSurface s = bitmap.Surface();
        const PlatformRect r = all ? PlatformRect{0, 0, s.Width, s.Height} : picture.Button();
        Present(box, {s.Bits, int(s.Stride), s.Width, s.Height}, {&r, 1});
    };
    paint(true);

    // The box's own events are taken out of the queue; the others stay there, in order.
    const auto handle = [&](const PlatformEvent& e) {
        switch (e.Kind) {
        case EventKind::KeyDown:
            return !e.Repeat && (e.Key == VK_RETURN || e.Key == VK_ESCAPE || e.Key == VK_SPACE);
        case EventKind::CloseRequest:
            return true;
        case EventKind::Exposed:
            paint(true);
            return false;
        case EventKind::MouseDown:
        case EventKind::MouseMove:
        case EventKind::MouseUp: {
            const bool on = picture.OnButton(e.X, e.Y);
            const bool left = e.Button == MouseButtonId::Left;
            const bool sunk = pressed && onButton;
            if (e.Kind == EventKind::MouseDown && left)
                pressed = on;
            if (e.Kind == EventKind::MouseUp && left) {
                if (pressed && on)
                    return true;
                pressed = false;
            }
            onButton = on;
            if (sunk != (pressed && onButton))
                paint(false);
            return false;
        }
        case EventKind::MouseLeave:
            onButton = false;
            if (pressed)
                paint(false);
            return false;
        default:
            return false;
        }
    };
    bool woke = false, terminate = false;
    for (bool done = false; !done;) {
        RepeatHeldKey();
        const auto it = std::find_if(m_events.begin(), m_events.end(),
                                     [box](const PlatformEvent& e) { return e.Window == box; });
        if (it != m_events.end()) {
            const PlatformEvent e = std::move(*it);
            m_events.erase(it);
            done = handle(e);
            continue;
        }
        // A signal to end the program ends the box first; a wake waits for the main loop.
        if (m_connection->TakeTerminate()) {
            terminate = true;
            break;
        }
        woke = m_connection->TakeWake() || woke;
        TimePoint wake = kNoDeadline;
        if (m_keyboard)
            wake = std::min(wake, m_keyboard->NextRepeat());
        if (m_sends)
            wake = std::min(wake, m_sends->NextGiveUp());
        // The descriptors the program watches wait for the main loop, as X11's box leaves
        // them: watched here, one that stays ready would wake the box at once, again and
        // again. Readers of our clipboard and primary selection are served.
        std::vector<pollfd> fds;
        if (m_sends)
            m_sends->AddPollFds(fds);
        m_connection->Dispatch(wake, fds.empty() ? nullptr : &fds);
        if (m_sends)
            m_sends->Pump(fds);
    }
    DestroyWindow(box);
    if (woke)
        Push({.Kind = EventKind::Wake});
    if (terminate && !m_order.empty())
        Push({.Kind = EventKind::CloseRequest, .Window = m_order.front()});
}

} // namespace kt
