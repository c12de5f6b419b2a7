#pragma once
// The title bar and border that we draw around a toplevel where the compositor draws none: where
// its parts are, which one a point is on, and what the pointer does on them. No Wayland here, so
// that all of it can be tried without a compositor; WlDecoration puts it on a surface.
#include "kt/platform/Platform.h"

#include <cstdint>

namespace kt {

enum class FramePart : uint8_t {
    None, // outside the frame, or the client area
    Caption,
    Close,
    Maximize,
    Minimize,
    Left,
    Right,
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The frame of one window. Sizes are in the compositor's logical pixels, places on the frame's
// surface, whose top-left corner is the window's; Device() gives the device pixels it is drawn in
// at the window's scale.
class WlFrameLayout {
public:
    // Logical sizes of the parts.
    static constexpr int kCaptionHeight = 22;
    static constexpr int kSizingBorder = 4; // around a window the user may size
    static constexpr int kFixedBorder = 2;
    static constexpr int kButtonWidth = 18;
    static constexpr int kButtonHeight = 16;

    // `buttons` are kTitle* bits; a maximised window has no border. The client area is
    // `clientWidth` x `clientHeight` logical pixels.
    WlFrameLayout(uint8_t buttons, bool resizable, bool maximized, double scale, int clientWidth,
                  int clientHeight);

    uint8_t Buttons() const { return m_buttons; }
    bool Resizable() const { return m_resizable; }
    bool Maximized() const { return m_maximized; }
    double Scale() const { return m_scale; }
    // What the frame adds on each side of the client area.
    int Border() const { return m_border; }
    int Top() const { return m_border + kCaptionHeight; }
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    int Width() const { return m_clientWidth + 2 * m_border; }
    int Height() const { return Top() + m_clientHeight + m_border; }

    // Logical rectangles on the frame's surface; a button the window lacks is empty.
    PlatformRect CaptionRect() const;
    PlatformRect ButtonRect(FramePart button) const;
    FramePart HitTest(double x, double y) const;

    // Device pixels: the size of the frame's picture, and a logical rectangle in it (both
    // edges rounded, so that parts side by side stay side by side).
    int DeviceWidth() const { return Device(Width()); }
    int DeviceHeight() const { return Device(Height()); }
    int Device(int logical) const;
    PlatformRect Device(const PlatformRect& logical) const;

    friend bool operator==(const WlFrameLayout&, const WlFrameLayout&) = default;

private:
    uint8_t m_buttons;
    bool m_resizable;
    bool m_maximized;
    double m_scale;
    int m_clientWidth;
    int m_clientHeight;
    int m_border;
};

// xdg_toplevel's resize edges for the border's parts (0: none).
uint32_t FrameResizeEdge(FramePart part);

// What the pointer asks of the window through the frame.
enum class FrameAction : uint8_t {
    None,
    Redraw, // a button looks otherwise now
    Move,
    Resize, // at ResizeEdge()
    Close,
    Minimize,
    ToggleMaximize,
    WindowMenu, // the compositor's, at the pointer
};

// The pointer on the frame: a press on the caption moves the window and a second one soon after
// maximises or restores it; a press on the border sizes it; a button acts when the press that
// began on it ends on it, as push buttons do.
class WlFrameControl {
public:
    // As the pointer's double clicks are told.
    static constexpr uint32_t kDoubleClickMs = 500;

    FramePart Hover() const { return m_hover; }
    FramePart Pressed() const { return m_pressed; }
    uint32_t ResizeEdge() const { return m_edge; }
    // Where the pointer last was, logical pixels on the frame.
    double X() const { return m_x; }
    double Y() const { return m_y; }

    FrameAction Motion(const WlFrameLayout& layout, double x, double y);
    FrameAction Leave();
    // `button` is MouseButtonId's; `time` in milliseconds, as the compositor stamps it.
    FrameAction Press(const WlFrameLayout& layout, MouseButtonId button, uint32_t time);
    FrameAction Release(const WlFrameLayout& layout, MouseButtonId button);

private:
    FramePart m_hover = FramePart::None;
    FramePart m_pressed = FramePart::None; // a button held down
    uint32_t m_edge = 0;
    double m_x = 0;
    double m_y = 0;
    bool m_captionClicked = false; // the last press was on the caption
    uint32_t m_captionTime = 0;
};

} // namespace kt
