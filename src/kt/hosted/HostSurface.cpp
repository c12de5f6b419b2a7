/*
 * Turns a widget's input into platform events for one guest window and hands back that window's
 * pixels. The input calls all go through Deliver, which addresses the event to the window and
 * turns a standard exception into a warning. The guest is asked for anew on each call, and without
 * one the input is dropped.
 */
#include "kt/hosted/HostSurface.h"

#include "kt/controls/WindowHost.h"

namespace kt {

// The form must already have its window, since its host is read here; from then on the guest
// reports that window's events to this object.
HostSurface::HostSurface(ToolkitHost& host, TForm& form)
    : m_host(host), m_window(form.Host()->Window()) {
    if (GuestPlatform* guest = m_host.Guest())
        guest->SetClient(m_window, this);
}

// The guest or the window may be gone by now, so both are checked before the client is cleared.
HostSurface::~HostSurface() {
    if (GuestPlatform* guest = m_host.Guest(); guest && guest->Find(m_window))
        guest->SetClient(m_window, nullptr);
}

PixelView HostSurface::Pixels() const {
    GuestPlatform* guest = m_host.Guest();
    return guest ? guest->Pixels(m_window) : PixelView{};
}

void HostSurface::Deliver(PlatformEvent event) {
    event.Window = m_window;
    try {
        if (GuestPlatform* guest = m_host.Guest())
            guest->Deliver(std::move(event));
    } catch (const std::exception& e) {
        m_host.Warn("ktRotarySwitch", e);
    }
}

void HostSurface::Flush() {
    try {
        if (GuestPlatform* guest = m_host.Guest())
            guest->RunPending();
    } catch (const std::exception& e) {
        m_host.Warn("ktRotarySwitch", e);
    }
}

void HostSurface::Press(int x, int y, MouseButtonId button, uint16_t modifiers) {
    // The toolkit's modifiers may not include the button yet, so it is added before both the move
    // and the press.
    modifiers |= ButtonModifier(button);
    Deliver({.Kind = EventKind::MouseMove, .X = x, .Y = y, .Modifiers = modifiers});
    Deliver(
        {.Kind = EventKind::MouseDown, .X = x, .Y = y, .Button = button, .Modifiers = modifiers});
}

void HostSurface::Release(int x, int y, MouseButtonId button, uint16_t modifiers) {
    Deliver({.Kind = EventKind::MouseUp, .X = x, .Y = y, .Button = button, .Modifiers = modifiers});
}

void HostSurface::Move(int x, int y, uint16_t modifiers) {
    Deliver({.Kind = EventKind::MouseMove, .X = x, .Y = y, .Modifiers = modifiers});
}

void HostSurface::Leave() {
    Deliver({.Kind = EventKind::MouseLeave});
}

bool HostSurface::Key(uint16_t key, bool down, uint16_t modifiers, bool repeat, bool arrows) {
    // With `arrows` true any key passes this test, so callers must set it for arrow keys alone.
    if (key != VK_SPACE && !arrows)
        return false;
    if (modifiers & (kModCtrl | kModAlt))
        return false;
    Deliver({.Kind = down ? EventKind::KeyDown : EventKind::KeyUp,
             .Key = key,
             .Modifiers = modifiers,
             .Repeat = repeat});
    return true;
}

void HostSurface::Focus(bool in) {
    Deliver({.Kind = in ? EventKind::FocusGained : EventKind::FocusLost});
}

void HostSurface::Resized(WindowId, int width, int height) {
    if (OnResized)
        OnResized(width, height);
}

} // namespace kt
