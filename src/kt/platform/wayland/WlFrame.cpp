/*
 * Works out where the caption, buttons and border of a frame we draw lie, and turns the pointer's
 * doings on them into actions for the window. HitTest finds the part under a point from the
 * layout's logical rectangles, Device() the pixels they cover. The control stores the part that
 * Motion found; Press and Release act on that stored part and take no position, so a Motion has to
 * come before them. The actions are only returned: carrying them out is the caller's part.
 */
#include "kt/platform/wayland/WlFrame.h"

#include <algorithm>
#include <cmath>

namespace kt {

namespace {

constexpr int kButtonGap = 2;   // between the buttons, and from the caption's right end
constexpr int kCornerGrab = 16; // along each edge from a corner, sizing takes both edges

bool Contains(const PlatformRect& r, double x, double y) {
    return x >= r.X && y >= r.Y && x < r.X + r.W && y < r.Y + r.H;
}

} // namespace

WlFrameLayout::WlFrameLayout(uint8_t buttons, bool resizable, bool maximized, double scale,
                             int clientWidth, int clientHeight)
    : m_buttons(buttons), m_resizable(resizable), m_maximized(maximized),
      m_scale(scale > 0 ? scale : 1), m_clientWidth(std::max(1, clientWidth)),
      m_clientHeight(std::max(1, clientHeight)), m_border(maximized   ? 0
                                                          : resizable ? kSizingBorder
                                                                      : kFixedBorder) {}

PlatformRect WlFrameLayout::CaptionRect() const {
    return {m_border, m_border, m_clientWidth, kCaptionHeight};
}

// For a client width of 200, a border of 4 and all three buttons, right starts at 202: close lies
// at x 184, maximise at 162 after a wider gap of 4, minimise at 144, touching it. A button the
// window lacks takes no room, so the next one moves up to its place.
PlatformRect WlFrameLayout::ButtonRect(FramePart button) const {
    // From the right: close, then maximise and minimise side by side.
    const FramePart order[] = {FramePart::Close, FramePart::Maximize, FramePart::Minimize};
    const uint8_t bits[] = {kTitleClose, kTitleMaximize, kTitleMinimize};
    int right = m_border + m_clientWidth - kButtonGap;
    const int top = m_border + (kCaptionHeight - kButtonHeight) / 2;
    for (size_t i = 0; i < 3; ++i) {
        if (!(m_buttons & bits[i]))
            continue;
        const PlatformRect r{right - kButtonWidth, top, kButtonWidth, kButtonHeight};
        // The buttons run leftwards, so those after this one would not fit either: in a narrowing
        // window minimise goes first and close last.
        if (r.X < m_border)
            return {}; // a caption too narrow for it
        if (order[i] == button)
            return r;
        right = r.X - (i == 0 ? 2 * kButtonGap : 0);
    }
    return {};
}

// The right and bottom edges are exclusive, so a fractional 99.9 is still inside a width of 100.
// The border is tried before the caption.
FramePart WlFrameLayout::HitTest(double x, double y) const {
    const int w = Width(), h = Height();
    if (x < 0 || y < 0 || x >= w || y >= h)
        return FramePart::None;
    const bool left = x < m_border, right = x >= w - m_border;
    const bool top = y < m_border, bottom = y >= h - m_border;
    if (left || right || top || bottom) {
        if (!m_resizable || m_maximized)
            return FramePart::None;
        // The corner's length counts only along the border itself. With a border of 4, the point
        // 10, 2 sizes from the top left, while 10, 10 is already caption. Where a tiny window
        // makes corners overlap, the first test below wins.
        const bool nearLeft = x < kCornerGrab, nearRight = x >= w - kCornerGrab;
        const bool nearTop = y < kCornerGrab, nearBottom = y >= h - kCornerGrab;
        if ((top || left) && nearTop && nearLeft)
            return FramePart::TopLeft;
        if ((top || right) && nearTop && nearRight)
            return FramePart::TopRight;
        if ((bottom || left) && nearBottom && nearLeft)
            return FramePart::BottomLeft;
        if ((bottom || right) && nearBottom && nearRight)
            return FramePart::BottomRight;
        return top      ? FramePart::Top
               : bottom ? FramePart::Bottom
               : left   ? FramePart::Left
                        : FramePart::Right;
    }
    if (!Contains(CaptionRect(), x, y))
        return FramePart::None; // the client area: its own surface's
    for (FramePart b : {FramePart::Close, FramePart::Maximize, FramePart::Minimize})
        if (Contains(ButtonRect(b), x, y))
            return b;
    return FramePart::Caption;
}

int WlFrameLayout::Device(int logical) const {
    return int(std::lround(logical * m_scale));
}

// At scale 1.5, x 1 with width 1 covers pixels 2 to 3, and its neighbour at x 2 covers 3 to 5.
// Scaling the widths by themselves would give 2 each and make the two overlap.
PlatformRect WlFrameLayout::Device(const PlatformRect& r) const {
    const int x0 = Device(r.X), y0 = Device(r.Y);
    return {x0, y0, Device(r.X + r.W) - x0, Device(r.Y + r.H) - y0};
}

uint32_t FrameResizeEdge(FramePart part) {
    // xdg_toplevel.resize_edge: top 1, bottom 2, left 4, right 8, and their sums.
    switch (part) {
    case FramePart::Top:
        return 1;
    case FramePart::Bottom:
        return 2;
    case FramePart::Left:
        return 4;
    case FramePart::TopLeft:
        return 5;
    case FramePart::BottomLeft:
        return 6;
    case FramePart::Right:
        return 8;
    case FramePart::TopRight:
        return 9;
    case FramePart::BottomRight:
        return 10;
    default:
        return 0;
    }
}

namespace {

bool IsButton(FramePart p) {
    return p == FramePart::Close || p == FramePart::Maximize || p == FramePart::Minimize;
}

} // namespace

// The position is stored even when the part stays the same, since X() and Y() report it. The
// pressed button is left alone: dragged off and back on, it looks pressed again.
FrameAction WlFrameControl::Motion(const WlFrameLayout& layout, double x, double y) {
    m_x = x;
    m_y = y;
    const FramePart part = layout.HitTest(x, y);
    if (part == m_hover)
        return FrameAction::None;
    const FramePart was = m_hover;
    m_hover = part;
    // A button looks pressed while the press that began on it is over it, lit while the
    // pointer rests on it.
    return IsButton(was) || IsButton(part) ? FrameAction::Redraw : FrameAction::None;
}

// The caption click is kept on purpose: the first press returns Move, whose grab may take the
// pointer away before the second press comes.
FrameAction WlFrameControl::Leave() {
    const bool lit = IsButton(m_hover);
    m_hover = FramePart::None;
    // The compositor's grab (a move, a size) takes the pointer away: nothing is held after.
    m_pressed = FramePart::None;
    return lit ? FrameAction::Redraw : FrameAction::None;
}

FrameAction WlFrameControl::Press(const WlFrameLayout& layout, MouseButtonId button,
                                  uint32_t time) {
    const FramePart part = m_hover;
    // The unsigned difference holds when the millisecond stamp wraps: from 0xFFFFFF00 to 0x10 is
    // 272 ms, still a double click.
    const bool again = m_captionClicked && time - m_captionTime <= kDoubleClickMs;
    // Cleared before any return, so a press of another button or on another part breaks the pair,
    // and a third quick press counts as a first one again.
    m_captionClicked = false;
    if (button == MouseButtonId::Right)
        return part == FramePart::Caption ? FrameAction::WindowMenu : FrameAction::None;
    if (button != MouseButtonId::Left)
        return FrameAction::None;
    if (IsButton(part)) {
        m_pressed = part;
        return FrameAction::Redraw;
    }
    if (part == FramePart::Caption) {
        if (again && (layout.Buttons() & kTitleMaximize))
            return FrameAction::ToggleMaximize;
        m_captionClicked = true;
        m_captionTime = time;
        return FrameAction::Move;
    }
    if (const uint32_t edge = FrameResizeEdge(part)) {
        m_edge = edge;
        return FrameAction::Resize;
    }
    return FrameAction::None;
}

FrameAction WlFrameControl::Release(const WlFrameLayout&, MouseButtonId button) {
    if (button != MouseButtonId::Left || m_pressed == FramePart::None)
        return FrameAction::None;
    const FramePart pressed = m_pressed;
    m_pressed = FramePart::None;
    // m_hover is where the pointer is now, so sliding off the button before letting go cancels it.
    if (pressed != m_hover)
        return FrameAction::Redraw; // let go elsewhere: nothing happens
    switch (pressed) {
    case FramePart::Close:
        return FrameAction::Close;
    case FramePart::Maximize:
        return FrameAction::ToggleMaximize;
    // Press stores only the three buttons in m_pressed, so what is left here is minimise.
    default:
        return FrameAction::Minimize;
    }
}

} // namespace kt
