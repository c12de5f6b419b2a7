#pragma once
// One widget's hidden form on the guest platform, the half that knows no toolkit: the window
// it shows, and the platform's events that the widget's input becomes. A toolkit's surface
// derives it, turns its own events into these calls (in device pixels) and shows the pixels
// (Repaint). Nothing of ours raises out of these calls into the toolkit: what our side raises
// is warned.
#include "kt/Export.h"
#include "kt/forms/Form.h"
#include "kt/hosted/ToolkitHost.h"

#include <functional>

namespace kt {

/// One widget's hidden form on the guest platform, the half that knows no toolkit.
class KT_API HostSurface : public GuestWindowClient {
public:
    /// `form` has its window; it and `host` outlive the surface.
    HostSurface(ToolkitHost& host, TForm& form);
    ~HostSurface() override;
    HostSurface(const HostSurface&) = delete;
    HostSurface& operator=(const HostSurface&) = delete;

    WindowId Window() const { return m_window; }
    ToolkitHost& Toolkit() const { return m_host; }
    /// The window's pixels as last presented; empty when our application is no guest.
    PixelView Pixels() const;

    /// A button went down: the pointer moves there first, and the button is held in the
    /// modifiers whether or not the toolkit counts it yet.
    void Press(int x, int y, MouseButtonId button, uint16_t modifiers);
    void Release(int x, int y, MouseButtonId button, uint16_t modifiers);
    void Move(int x, int y, uint16_t modifiers);
    void Leave();
    /// A key of ours (VK_SPACE, the arrows); false leaves it to the toolkit: an arrow when the
    /// focused control does not take the arrows (`arrows`), and any with Ctrl or Alt, which make
    /// it another key, for the toolkit's shortcuts.
    bool Key(uint16_t key, bool down, uint16_t modifiers, bool repeat, bool arrows);
    void Focus(bool in);
    /// Runs what a direct call into our controls left pending: the picture of a change.
    void Flush();

    /// Our side resized the form (a panel arranging itself).
    std::function<void(int, int)> OnResized;
    void Resized(WindowId window, int width, int height) override;

private:
    void Deliver(PlatformEvent event);

    ToolkitHost& m_host;
    WindowId m_window;
};

} // namespace kt
