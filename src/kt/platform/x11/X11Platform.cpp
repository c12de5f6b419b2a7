/*
 * Puts one X connection behind the Platform interface and hands the work to helpers for the
 * screen, keyboard, cursors, clipboard and drawing. Events pass through m_events: WaitEvent gives
 * out its front and, when it is empty, takes the next thing from the connection, which Handle or
 * Push turns into new entries. Windows live in m_windows under their X ids, and Present and the
 * text input calls ignore an id that is not there. The helpers are built on the connection, so
 * they are made after it and torn down before it.
 */
#include "kt/platform/x11/X11Platform.h"

#include "kt/platform/x11/XcbClipboard.h"
#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XcbCursors.h"
#include "kt/platform/x11/XcbKeyboard.h"
#include "kt/platform/x11/XcbMessageBox.h"
#include "kt/platform/x11/XcbPixelFormat.h"
#include "kt/platform/x11/XcbPresenter.h"
#include "kt/platform/x11/XcbScreen.h"
#include "kt/platform/xshared/XScreenText.h"

#include <algorithm>

namespace kt {

std::unique_ptr<Platform> X11Platform::Open() {
    std::unique_ptr<XcbConnection> connection = XcbConnection::Open();
    const xcb_screen_t& screen = *connection->Screen();
    const std::optional<XcbPixelFormat> format =
        XcbPixelFormat::OfScreen(*xcb_get_setup(connection->Get()), screen);
    // The connection is still a local here, so the throw destroys it and no half-made platform is
    // left.
    if (!format)
        throw ENoDisplay(CannotDrawMessage(
            DescribeXVisual(screen.root_depth, XcbPixelFormat::RootVisualClass(screen))));
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    return std::unique_ptr<Platform>(new X11Platform(std::move(connection), *format));
}

X11Platform::X11Platform(std::unique_ptr<XcbConnection> connection, const XcbPixelFormat& format)
    : m_connection(std::move(connection)) {
    // Everything the first window needs, asked for at once; the answers are read when needed.
    m_connection->PrefetchAtoms({"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PING", "_NET_WM_NAME",
                                 "UTF8_STRING", "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE",
                                 "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_PID", "_NET_WM_ICON",
                                 "_NET_WM_STATE", "WM_STATE", "_NET_FRAME_EXTENTS"});
    m_presenter = std::make_unique<XcbPresenter>(*m_connection, format);
    m_screen = std::make_unique<XcbScreen>(*m_connection);
    // The keyboard gets the queue itself, so what it adds comes out of WaitEvent in order with the
    // events pushed here.
    m_keyboard = std::make_unique<XcbKeyboard>(*m_connection, m_events);
    m_connection->Flush();
}

// DestroyWindow calls the keyboard and the presenter, so both must live until the loop is done.
// The loop ends because each call takes its id out of m_order, which holds as long as m_order and
// m_windows list the same windows.
X11Platform::~X11Platform() {
    m_clipboard.reset();
    while (!m_order.empty())
        DestroyWindow(m_order.back());
    m_keyboard.reset();
    m_cursors.reset();
    m_presenter.reset();
    m_screen.reset();
    m_connection->Flush();
}

// The pointer goes into a std::map, so it stays good while other windows come and go, and dies
// with its own entry.
X11Platform::Window* X11Platform::Find(WindowId window) {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : &it->second;
}

void X11Platform::Push(const PlatformEvent& event) {
    m_events.push_back(event);
}

Platform::WaitResult X11Platform::WaitEvent(PlatformEvent& event, TimePoint deadline) {
    for (;;) {
        // What is queued goes out before the connection is asked again, since one X event may have
        // made several entries.
        if (!m_events.empty()) {
            event = std::move(m_events.front());
            m_events.pop_front();
            if (IsUserInput(event.Kind))
                m_trace.InputArrived();
            return WaitResult::Event;
        }
        if (XcbEvent e = m_connection->Next(deadline)) {
            // An X event need not yield a platform event, so the loop looks at the queue again
            // instead of returning.
            Handle(*e);
            continue;
        }
        // Each ready descriptor becomes an event of its own: fd 7 with POLLIN set comes out as X =
        // 7, Y = POLLIN.
        if (std::vector<pollfd> ready = m_connection->TakeWatched(); !ready.empty()) {
            for (const pollfd& p : ready)
                Push({.Kind = EventKind::DescriptorReady, .X = p.fd, .Y = p.revents});
            continue;
        }
        if (m_connection->TakeTerminate()) {
            // As the first window's close button would: the program ends its usual way.
            if (!m_order.empty())
                Push({.Kind = EventKind::CloseRequest, .Window = m_order.front()});
            continue;
        }
        if (m_connection->TakeWake()) {
            Push({.Kind = EventKind::Wake});
            continue;
        }
        // Tested last, so even with a deadline already past whatever has arrived is delivered
        // first. PollEvent depends on this order.
        if (Clock::now() >= deadline)
            return WaitResult::Timeout;
    }
}

bool X11Platform::PollEvent(PlatformEvent& event) {
    // A deadline that has passed: what is there already, without sleeping.
    return WaitEvent(event, Clock::now()) == WaitResult::Event;
}

void X11Platform::Wake() {
    m_connection->Wake();
}

bool X11Platform::WatchDescriptor(int fd, short events) {
    // A descriptor has one entry at most: watching 5 for POLLIN and then for POLLOUT leaves a
    // single entry with POLLOUT. The connection is given the whole list again after a change.
    auto it = std::find_if(m_watched.begin(), m_watched.end(),
                           [fd](const pollfd& p) { return p.fd == fd; });
    if (it == m_watched.end())
        m_watched.push_back({fd, events, 0});
    else
        it->events = events;
    m_connection->SetWatched(m_watched);
    return true;
}

void X11Platform::UnwatchDescriptor(int fd) {
    std::erase_if(m_watched, [fd](const pollfd& p) { return p.fd == fd; });
    m_connection->SetWatched(m_watched);
}

void X11Platform::Present(WindowId window, const PixelView& pixels,
                          std::span<const PlatformRect> rects) {
    Window* w = Find(window);
    if (!w)
        return;
    TracePhase("painted");
    const XcbPresented shown = m_presenter->Present(window, pixels, rects);
    // Nothing was shown, so PaintedFrom stays as it was and a held-back icon goes on waiting.
    if (shown.Rects.empty())
        return;
    m_trace.Presented(shown.Rects);
    // One rectangle alone must cover the client area. For a client of 800 by 600, {0, 0, 800, 600}
    // counts, while two halves of 800 by 300 do not.
    for (const PlatformRect& r : shown.Rects)
        if (r.X <= 0 && r.Y <= 0 && r.X + r.W >= w->Client.W && r.Y + r.H >= w->Client.H)
            w->PaintedFrom = shown.FirstRequest;
    if (!w->Presented)
        SendPendingIcon(window, *w);
}

void X11Platform::SetCursor(CursorShape shape) {
    if (shape == m_cursor)
        return;
    // m_cursor starts as Arrow and changes only here, with m_cursors made right after.
    // CreateWindow relies on that when it uses m_cursors without a test.
    m_cursor = shape;
    if (!m_cursors)
        m_cursors = std::make_unique<XcbCursors>(*m_connection);
    const uint32_t cursor = m_cursors->Get(shape);
    // The cursor is an attribute of each window, so the windows that exist are told one by one;
    // later ones get it in CreateWindow.
    for (const auto& [id, w] : m_windows)
        if (w.Style.Kind != WindowKind::Tooltip)
            xcb_change_window_attributes(m_connection->Get(), id, XCB_CW_CURSOR, &cursor);
    m_connection->Flush();
}

PlatformRect X11Platform::ScreenBounds() {
    return m_screen->PrimaryBounds();
}

PlatformRect X11Platform::DesktopBounds() {
    return m_screen->DesktopBounds();
}

int X11Platform::PixelsPerInch() {
    return m_screen->PixelsPerInch();
}

CaretBlinkSettings X11Platform::CaretBlink() {
    return m_screen->CaretBlink();
}

void X11Platform::StartTextInput(WindowId window) {
    if (Find(window))
        m_keyboard->StartTextInput(window);
}

void X11Platform::StopTextInput(WindowId window) {
    if (Find(window))
        m_keyboard->StopTextInput(window);
}

XcbClipboard& X11Platform::Clipboard() {
    if (!m_clipboard)
        m_clipboard = std::make_unique<XcbClipboard>(*m_connection);
    return *m_clipboard;
}

std::string X11Platform::ClipboardText() {
    return Clipboard().Text();
}

void X11Platform::SetClipboardText(const std::string& text) {
    Clipboard().SetText(text);
}

std::string X11Platform::PrimarySelectionText() {
    return Clipboard().PrimaryText();
}

void X11Platform::SetPrimarySelection(const TextSource& source) {
    Clipboard().SetPrimarySource(source);
}

void X11Platform::ShowMessage(WindowId owner, const std::string& title, const std::string& text) {
    // An owner that is not one of our windows, or no longer is, becomes no owner at all.
    ShowXcbMessageBox(*m_connection, Find(owner) ? owner : xcb_window_t(XCB_WINDOW_NONE), title,
                      text);
}

} // namespace kt
