/*
 * Runs a second X connection beside SDL's and works on SDL's windows through it by their X ids.
 * Calls that change a window follow one pattern: SyncWith brings SDL's requests to the server and
 * yields the id, our requests follow, and Sync waits until the server has handled them. SyncWith
 * also records SDL's display, which Wait needs in order to sleep on both connections at once.
 * Events on our connection are read only in Dispatch, at the start of each such wait, and go to
 * the clipboard once there is one.
 */
#include "kt/platform/sdl/SdlX11.h"
#include "kt/platform/x11/XcbClipboard.h"
#include "kt/platform/x11/XcbConnection.h"
#include "kt/platform/x11/XcbPixelFormat.h"
#include "kt/platform/x11/XcbScreen.h"
#include "kt/platform/x11/XcbWindowHints.h"
#include "kt/platform/xshared/XIconData.h"
#include "kt/platform/xshared/XScreenText.h"

#include "kt/platform/sdl/SdlApi.h"
#include "kt/platform/sdl/X11Window.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <poll.h>

namespace kt {

std::unique_ptr<SdlX11> SdlX11::Open() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return nullptr;
    try {
        // SDL's loop takes SIGINT and SIGTERM (an SDL_QUIT event).
        return std::unique_ptr<SdlX11>(
            new SdlX11(XcbConnection::Open(XcbConnection::Signals::Leave)));
    } catch (const ENoDisplay&) {
        // Null here means the same as another video driver: the caller does without this class.
        return nullptr;
    }
}

SdlX11::SdlX11(std::unique_ptr<XcbConnection> connection)
    : m_connection(std::move(connection)), m_screen(std::make_unique<XcbScreen>(*m_connection)) {}

// Both were built on *m_connection, so they must go while it still exists.
SdlX11::~SdlX11() {
    m_clipboard.reset();
    m_screen.reset();
}

std::string SdlX11::DescribeScreen() {
    const xcb_screen_t& screen = *m_connection->Screen();
    return DescribeXVisual(screen.root_depth, XcbPixelFormat::RootVisualClass(screen));
}

int SdlX11::PixelsPerInch() {
    return m_screen->PixelsPerInch();
}

CaretBlinkSettings SdlX11::CaretBlink() {
    return m_screen->CaretBlink();
}

std::string SdlX11::ClipboardText() {
    if (!m_clipboard)
        m_clipboard = std::make_unique<XcbClipboard>(*m_connection);
    return m_clipboard->Text();
}

void SdlX11::SetClipboardText(const std::string& text) {
    if (!m_clipboard)
        m_clipboard = std::make_unique<XcbClipboard>(*m_connection);
    m_clipboard->SetText(text);
    // xcb buffers requests; unflushed, they could stay in this process until something else sends
    // them.
    m_connection->Flush();
}

uint32_t SdlX11::SyncWith(SDL_Window* window) {
    const X11Window x = X11Of(window);
    if (!x)
        return 0;
    m_sdlDisplay = x.Connection;
    XSync(x.Connection, False);
    return uint32_t(x.Id);
}

// The answer itself is of no interest: the server handles a connection's requests in order, so its
// arrival shows that the earlier ones are done.
void SdlX11::Sync() {
    xcb_connection_t* c = m_connection->Get();
    XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void SdlX11::SetStyleHints(SDL_Window* window, const WindowSpec& spec) {
    const uint32_t id = SyncWith(window);
    if (!id)
        return;
    int left = 0, top = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &left, &top);
    SDL_GetWindowSize(window, &width, &height);
    SetXcbStyleHints(*m_connection, id, spec);
    SetXcbNormalHints(*m_connection, id, spec, left, top, width, height);
    Sync();
}

void SdlX11::MapIconic(SDL_Window* window) {
    const uint32_t id = SyncWith(window);
    if (!id)
        return;
    // Set before the map request, since a window manager reads the initial state when the window
    // is mapped.
    SetXcbWmHints(*m_connection, id, true, true);
    xcb_map_window(m_connection->Get(), id);
    Sync();
}

void SdlX11::SetIcon(SDL_Window* window, std::span<const IconImageView> images) {
    const uint32_t id = SyncWith(window);
    if (!id)
        return;
    SetXcbIcon(*m_connection, id, NetWmIconData(images));
    Sync();
}

void SdlX11::ShowWithoutFocus(SDL_Window* window, bool visible) {
    const uint32_t id = SyncWith(window);
    if (!id)
        return;
    xcb_connection_t* c = m_connection->Get();
    if (visible) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_map_window(c, id);
    } else {
        xcb_unmap_window(c, id);
    }
    Sync();
}

// Events are taken even without a clipboard, because unread ones would keep our socket readable
// and end every poll at once. The flush sends the answers before the caller goes to sleep.
void SdlX11::Dispatch() {
    while (XcbEvent event = m_connection->Next(TimePoint{}))
        if (m_clipboard)
            m_clipboard->HandleEvent(*event);
    m_connection->Flush();
}

bool SdlX11::Wait(SDL_Window* anyWindow, TimePoint deadline) {
    if (!m_sdlDisplay && !SyncWith(anyWindow))
        return false;
    Dispatch();
    // Events SDL read while answering a request of its own wait in its queue, not on its socket.
    if (XPending(m_sdlDisplay) > 0)
        return true;
    // Minus one makes poll wait without limit. With a deadline 2.3 ms away the timeout becomes 3;
    // the cap of 1 << 30 ms, about 12 days, keeps the count within an int.
    int timeout = -1;
    if (deadline != kNoDeadline) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        // Round up: waking a millisecond early would only find the timer not yet due.
        timeout = int(
            std::min<int64_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 1 << 30));
    }
    // Which of the two woke us is not examined: SDL's events are left for SDL to read, ours for
    // the next call's Dispatch.
    pollfd fds[2] = {{ConnectionNumber(m_sdlDisplay), POLLIN, 0},
                     {xcb_get_file_descriptor(m_connection->Get()), POLLIN, 0}};
    // A signal cuts it short (EINTR): SDL then reports it as SDL_QUIT.
    poll(fds, 2, timeout);
    return true;
}

} // namespace kt
