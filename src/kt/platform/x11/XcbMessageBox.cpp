#include "kt/platform/x11/XcbMessageBox.h"

#include "kt/platform/MessageText.h"
#include "kt/platform/x11/XcbCoreFont.h"
#include "kt/platform/x11/XcbCoreKeys.h"
#include "kt/platform/x11/XcbWindowHints.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace kt {

namespace {

constexpr xcb_keysym_t kReturn = 0xFF0D, kKeypadEnter = 0xFF8D, kEscape = 0xFF1B, kSpace = 0x20;
constexpr std::u32string_view kOk = U"OK";
constexpr int kMaxColumns = 80; // wider lines are wrapped

// The colours of the box, as RGB; the server gives their pixels.
constexpr uint32_t kFace = 0xF0F0F0, kShadow = 0xA0A0A0, kDarkShadow = 0x696969;

// The window an event is for, when it is one a message box selects.
xcb_window_t WindowOf(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        return reinterpret_cast<const xcb_key_press_event_t&>(event).event;
    case XCB_EXPOSE:
        return reinterpret_cast<const xcb_expose_event_t&>(event).window;
    case XCB_CLIENT_MESSAGE:
        return reinterpret_cast<const xcb_client_message_event_t&>(event).window;
    // Structure events: the window that was selected on comes first.
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_map_notify_event_t&>(event).event;
    default:
        return XCB_WINDOW_NONE;
    }
}

// Fails when the window is not viewable (not yet, or no more): no harm, and the error stays out
// of the main loop's queue.
void TrySetFocus(xcb_connection_t* c, xcb_window_t window) {
    XcbReply<xcb_generic_error_t>(xcb_request_check(
        c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME)));
}

struct Rect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool Contains(int x, int y) const { return x >= X && y >= Y && x < X + W && y < Y + H; }
};

class MessageBox {
public:
    MessageBox(XcbConnection& connection, xcb_window_t owner, const XcbCoreFont& font,
               const std::string& title, const std::string& text);
    ~MessageBox();
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    void Run();

private:
    void Layout(const std::string& text);
    void Place(xcb_window_t owner, int& x, int& y) const;
    void CreateWindow(xcb_window_t owner, const std::string& title);
    bool Handle(const xcb_generic_event_t& event); // true: the box is done
    void TakeFocus();
    void Paint();
    void PaintButton();
    void SetColor(uint32_t pixel);

    XcbConnection& m_connection;
    xcb_connection_t* m_c;
    const XcbCoreFont& m_font;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_gcontext_t m_gc = 0;
    std::array<uint32_t, 3> m_pixels{}; // kFace, kShadow, kDarkShadow
    std::vector<uint32_t> m_allocated;  // to give back to the colour map
    std::vector<std::u32string> m_lines;
    int m_lineHeight = 0, m_margin = 0, m_width = 0, m_height = 0;
    Rect m_button;
    std::vector<xcb_keycode_t> m_keys; // those that end the box
    // Keys already down when it came, with the time they were let go (0: not yet). They count
    // from their next press on; auto-repeat, which may come as a release and a press at one
    // time, is no new press.
    std::map<xcb_keycode_t, xcb_timestamp_t> m_held;
    bool m_pressed = false; // the OK button, by the mouse
    bool m_pointerOnButton = false;
    bool m_focused = false;
    bool m_destroyed = false; // by us or by another client
    xcb_window_t m_previousFocus = XCB_WINDOW_NONE;
};

MessageBox::MessageBox(XcbConnection& connection, xcb_window_t owner, const XcbCoreFont& font,
                       const std::string& title, const std::string& text)
    : m_connection(connection), m_c(connection.Get()), m_font(font) {
    const xcb_screen_t* screen = connection.Screen();
    xcb_alloc_color_cookie_t cookies[3];
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const uint32_t rgb = std::array{kFace, kShadow, kDarkShadow}[i];
        const auto channel = [&](int shift) { return uint16_t(((rgb >> shift) & 0xFF) * 0x101); };
        cookies[i] =
            xcb_alloc_color(m_c, screen->default_colormap, channel(16), channel(8), channel(0));
    }
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        const XcbReply<xcb_alloc_color_reply_t> color{
            xcb_alloc_color_reply(m_c, cookies[i], nullptr)};
        m_pixels[i] = color ? color->pixel : screen->white_pixel;
        if (color)
            m_allocated.push_back(color->pixel);
    }
    m_keys = KeycodesOf(connection, {kReturn, kKeypadEnter, kEscape, kSpace});
    Layout(text);
    CreateWindow(owner, title);
}

MessageBox::~MessageBox() {
    // Back to the window that had the focus, as a window manager would do; without one the
    // focus would fall to the root.
    const XcbReply<xcb_get_input_focus_reply_t> focus{
        xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)};
    if (focus && focus->focus == m_window && m_previousFocus != XCB_WINDOW_NONE &&
        m_previousFocus != XCB_INPUT_FOCUS_POINTER_ROOT)
        TrySetFocus(m_c, m_previousFocus);
    if (!m_destroyed)
        xcb_destroy_window(m_c, m_window);
    xcb_free_gc(m_c, m_gc);
    if (!m_allocated.empty())
        xcb_free_colors(m_c, m_connection.Screen()->default_colormap, 0,
                        uint32_t(m_allocated.size()), m_allocated.data());
    m_connection.Flush();
    // What the server still says of the window is the box's to take, up to its end.
    const TimePoint deadline = Clock::now() + std::chrono::seconds(2);
    while (!m_destroyed) {
        const XcbEvent event = m_connection.WaitFor(
            [&](const xcb_generic_event_t& e) { return WindowOf(e) == m_window; }, deadline);
        m_destroyed = !event || (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY;
    }
}

void MessageBox::Layout(const std::string& text) {
    const xcb_screen_t* screen = m_connection.Screen();
    m_lineHeight = m_font.Ascent() + m_font.Descent() + 2;
    m_margin = m_lineHeight;
    const int buttonWidth = std::max(m_font.Width(kOk) + 2 * m_margin, 5 * m_lineHeight);
    const int buttonHeight = m_lineHeight + 10;
    const int maxWidth = std::clamp(kMaxColumns * m_font.Width(U'n'), buttonWidth,
                                    std::max(buttonWidth, screen->width_in_pixels - 4 * m_margin));
    m_lines = WrapMessageText(DecodeUtf8Lossy(text), maxWidth,
                              [&](char32_t c) { return m_font.Width(c); });
    // Lines that the screen has no room for are cut.
    const int room = screen->height_in_pixels - 5 * m_margin - buttonHeight;
    const size_t maxLines = size_t(std::max(1, room / m_lineHeight));
    if (m_lines.size() > maxLines) {
        m_lines.resize(maxLines);
        m_lines.back() += U"...";
    }
    int textWidth = 0;
    for (const std::u32string& line : m_lines)
        textWidth = std::max(textWidth, m_font.Width(line));
    m_width = std::max({textWidth, 3 * buttonWidth}) + 2 * m_margin;
    const int textHeight = int(m_lines.size()) * m_lineHeight;
    m_button = {(m_width - buttonWidth) / 2, m_margin + textHeight + m_margin, buttonWidth,
                buttonHeight};
    m_height = m_button.Y + buttonHeight + m_margin * 2 / 3;
}

// Centred on the owner, else on the screen, and on the screen in any case.
void MessageBox::Place(xcb_window_t owner, int& x, int& y) const {
    const xcb_screen_t* screen = m_connection.Screen();
    int left = 0, top = 0, width = screen->width_in_pixels, height = screen->height_in_pixels;
    if (owner != XCB_WINDOW_NONE) {
        const auto where = xcb_translate_coordinates(m_c, owner, screen->root, 0, 0);
        const auto size = xcb_get_geometry(m_c, owner);
        const XcbReply<xcb_translate_coordinates_reply_t> at{
            xcb_translate_coordinates_reply(m_c, where, nullptr)};
        const XcbReply<xcb_get_geometry_reply_t> geometry{
            xcb_get_geometry_reply(m_c, size, nullptr)};
        if (at && geometry) {
            left = at->dst_x;
            top = at->dst_y;
            width = geometry->width;
            height = geometry->height;
        }
    }
    x = std::clamp(left + (width - m_width) / 2, 0, std::max(0, screen->width_in_pixels - m_width));
    y = std::clamp(top + (height - m_height) / 2, 0,
                   std::max(0, screen->height_in_pixels - m_height));
}

void MessageBox::CreateWindow(xcb_window_t owner, const std::string& title) {
    const xcb_screen_t* screen = m_connection.Screen();
    int x = 0, y = 0;
    Place(owner, x, y);
    m_window = xcb_generate_id(m_c);
    const uint32_t attributes[] = {
        m_pixels[0], XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                         XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS |
                         XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION |
                         XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, int16_t(x), int16_t(y),
                      uint16_t(m_width), uint16_t(m_height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, attributes);
    m_gc = xcb_generate_id(m_c);
    const uint32_t gcValues[] = {screen->black_pixel, m_pixels[0], m_font.Id(), 0};
    xcb_create_gc(m_c, m_gc, m_window,
                  XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT | XCB_GC_GRAPHICS_EXPOSURES,
                  gcValues);

    WindowSpec spec;
    spec.Role = WindowRole::Dialog;
    spec.TitleButtons = kTitleClose;
    SetXcbTitle(m_connection, m_window, title);
    SetXcbIdentity(m_connection, m_window);
    SetXcbStyleHints(m_connection, m_window, spec);
    SetXcbNormalHints(m_connection, m_window, spec, x, y, m_width, m_height);
    SetXcbWmHints(m_connection, m_window, true, false);
    if (owner != XCB_WINDOW_NONE) {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &owner);
        const xcb_atom_t modal = m_connection.Atom("_NET_WM_STATE_MODAL");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window,
                            m_connection.Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &modal);
    }

    // Keys held as it appears (the Enter that caused the error, held down) must not end it.
    const XcbReply<xcb_query_keymap_reply_t> keymap{
        xcb_query_keymap_reply(m_c, xcb_query_keymap(m_c), nullptr)};
    for (const xcb_keycode_t key : m_keys)
        if (keymap && (keymap->keys[key / 8] >> (key % 8)) & 1)
            m_held[key] = 0;
    const XcbReply<xcb_get_input_focus_reply_t> focus{
        xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)};
    if (focus)
        m_previousFocus = focus->focus;

    xcb_map_window(m_c, m_window);
    m_connection.Flush();
}

void MessageBox::Run() {
    const auto forBox = [&](const xcb_generic_event_t& e) { return WindowOf(e) == m_window; };
    for (;;) {
        const XcbEvent event = m_connection.WaitFor(forBox, kNoDeadline);
        if (event && Handle(*event))
            return;
    }
}

bool MessageBox::Handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
    case XCB_EXPOSE:
        if (reinterpret_cast<const xcb_expose_event_t&>(event).count == 0)
            Paint();
        TakeFocus();
        return false;
    case XCB_KEY_PRESS: {
        const auto& e = reinterpret_cast<const xcb_key_press_event_t&>(event);
        if (std::find(m_keys.begin(), m_keys.end(), e.detail) == m_keys.end())
            return false;
        const auto held = m_held.find(e.detail);
        if (held == m_held.end())
            return true;
        if (held->second == 0 || held->second == e.time)
            return false;
        m_held.erase(held);
        return true;
    }
    case XCB_KEY_RELEASE: {
        const auto& e = reinterpret_cast<const xcb_key_release_event_t&>(event);
        if (const auto held = m_held.find(e.detail); held != m_held.end())
            held->second = e.time;
        return false;
    }
    case XCB_BUTTON_PRESS:
    case XCB_MOTION_NOTIFY:
    case XCB_BUTTON_RELEASE: {
        const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(event);
        const bool onButton = m_button.Contains(e.event_x, e.event_y);
        const uint8_t type = event.response_type & 0x7f;
        if (type == XCB_BUTTON_PRESS && e.detail == XCB_BUTTON_INDEX_1)
            m_pressed = onButton;
        const bool released = type == XCB_BUTTON_RELEASE && e.detail == XCB_BUTTON_INDEX_1;
        if (released && m_pressed && onButton)
            return true;
        if (released)
            m_pressed = false;
        if (onButton != m_pointerOnButton || type != XCB_MOTION_NOTIFY) {
            m_pointerOnButton = onButton;
            PaintButton();
            m_connection.Flush();
        }
        return false;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto& e = reinterpret_cast<const xcb_client_message_event_t&>(event);
        if (e.type != m_connection.Atom("WM_PROTOCOLS") || e.format != 32)
            return false;
        if (e.data.data32[0] == m_connection.Atom("_NET_WM_PING"))
            AnswerXcbPing(m_connection, e);
        return e.data.data32[0] == m_connection.Atom("WM_DELETE_WINDOW");
    }
    // Another client destroyed it (xkill's kind of tools): there is nothing left to wait for.
    case XCB_DESTROY_NOTIFY:
        m_destroyed = true;
        return true;
    default:
        return false;
    }
}

// A window manager gives a new dialog the focus; without one nobody would. Once viewable (its
// first Expose) it may be given; a manager that refuses it to us is left to decide.
void MessageBox::TakeFocus() {
    if (m_focused)
        return;
    m_focused = true;
    TrySetFocus(m_c, m_window);
}

void MessageBox::Paint() {
    SetColor(m_connection.Screen()->black_pixel);
    int y = m_margin + m_font.Ascent();
    for (const std::u32string& line : m_lines) {
        m_font.Draw(m_window, m_gc, m_margin, y, line);
        y += m_lineHeight;
    }
    PaintButton();
    m_connection.Flush();
}

// A push button as the desktop draws its default one: a dark frame, raised, or sunk while it is
// pressed with the pointer on it.
void MessageBox::PaintButton() {
    const xcb_screen_t* screen = m_connection.Screen();
    const Rect& b = m_button;
    const bool sunk = m_pressed && m_pointerOnButton;
    const auto rect = [&](uint32_t pixel, int x, int y, int w, int h) {
        SetColor(pixel);
        const xcb_rectangle_t r{int16_t(x), int16_t(y), uint16_t(w), uint16_t(h)};
        xcb_poly_fill_rectangle(m_c, m_window, m_gc, 1, &r);
    };
    rect(screen->black_pixel, b.X, b.Y, b.W, b.H);
    if (sunk) {
        rect(m_pixels[1], b.X + 1, b.Y + 1, b.W - 2, b.H - 2);
        rect(m_pixels[0], b.X + 2, b.Y + 2, b.W - 4, b.H - 4);
    } else {
        rect(m_pixels[2], b.X + 1, b.Y + 1, b.W - 2, b.H - 2);
        rect(screen->white_pixel, b.X + 1, b.Y + 1, b.W - 3, b.H - 3);
        rect(m_pixels[1], b.X + 2, b.Y + 2, b.W - 4, b.H - 4);
        rect(m_pixels[0], b.X + 2, b.Y + 2, b.W - 5, b.H - 5);
    }
    SetColor(screen->black_pixel);
    const int shift = sunk ? 1 : 0;
    const int textHeight = m_font.Ascent() + m_font.Descent();
    m_font.Draw(m_window, m_gc, b.X + (b.W - m_font.Width(kOk)) / 2 + shift,
                b.Y + (b.H - textHeight) / 2 + m_font.Ascent() + shift, kOk);
}

void MessageBox::SetColor(uint32_t pixel) {
    xcb_change_gc(m_c, m_gc, XCB_GC_FOREGROUND, &pixel);
}

} // namespace

void ShowXcbMessageBox(XcbConnection& connection, xcb_window_t owner, const std::string& title,
                       const std::string& text) {
    const std::unique_ptr<XcbCoreFont> font = XcbCoreFont::Open(
        connection, {"-misc-fixed-medium-r-semicondensed--13-*-*-*-*-*-iso10646-1",
                     "-*-fixed-medium-r-*--13-*-*-*-*-*-iso10646-1", "fixed"});
    if (!font) {
        // A server without fonts can show no text: it goes where a user may still read it.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    MessageBox box(connection, owner, *font, title, text);
    box.Run();
}

} // namespace kt
