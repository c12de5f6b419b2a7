#pragma once
// What SDL 2.26 does not do on X11, done by the X11 platform's own code on a connection of the
// SDL platform's own: the clipboard (large texts in pieces, Latin-1, an owner that stalls given
// up on without freezing the program), the desktop's resolution (Xft.dpi) and caret blinking
// (XSETTINGS), the window manager's hints of a border style, a window mapped as an icon, and
// tooltips shown without taking the keyboard. Every other X call stays SDL's.
#include "kt/platform/Platform.h"

#include <memory>
#include <span>
#include <string>

struct SDL_Window;
struct _XDisplay;

namespace kt {

class XcbClipboard;
class XcbConnection;
class XcbScreen;

class SdlX11 {
public:
    // Null unless SDL drives X11 and a connection of our own opens beside SDL's.
    static std::unique_ptr<SdlX11> Open();
    ~SdlX11();
    SdlX11(const SdlX11&) = delete;
    SdlX11& operator=(const SdlX11&) = delete;

    // The screen in words, for the message that refuses one SDL cannot draw on: SDL knows no
    // palette screens ("8 bits per pixel (PseudoColor)").
    std::string DescribeScreen();
    int PixelsPerInch();
    CaretBlinkSettings CaretBlink();

    // The clipboard is made on first use; its window lives on our connection.
    std::string ClipboardText();
    void SetClipboardText(const std::string& text);

    // Requests on two connections are not ordered: each of these waits until SDL's requests
    // about the window (its creation first) have reached the server, and ours with them.
    void SetStyleHints(SDL_Window* window, const WindowSpec& spec);
    // Every size of the icon: SDL sets only one, which the desktop then scales.
    void SetIcon(SDL_Window* window, std::span<const IconImageView> images);
    // SDL_ShowWindow would wait for a MapNotify that a window manager never sends an icon.
    void MapIconic(SDL_Window* window);
    // SDL's show gives the keyboard to every window it maps when no window manager runs.
    void ShowWithoutFocus(SDL_Window* window, bool visible);

    // Sleeps until SDL's connection or ours has something to read, the deadline comes or a
    // signal arrives; first hands the events that came on ours to the clipboard. Returns at
    // once while SDL's queue holds events it has read but not yet reported. False, without
    // waiting, while no window has yet shown which connection is SDL's.
    bool Wait(SDL_Window* anyWindow, TimePoint deadline);

private:
    explicit SdlX11(std::unique_ptr<XcbConnection> connection);
    void Dispatch();
    // The X id of `window`, after SDL's requests so far have reached the server; 0 when it is
    // not on X11.
    uint32_t SyncWith(SDL_Window* window);
    void Sync(); // ours, likewise

    std::unique_ptr<XcbConnection> m_connection;
    std::unique_ptr<XcbScreen> m_screen;
    std::unique_ptr<XcbClipboard> m_clipboard;
    _XDisplay* m_sdlDisplay = nullptr; // SDL's, known from its first window
};

} // namespace kt
