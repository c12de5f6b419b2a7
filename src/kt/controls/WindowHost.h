#pragma once
// The window of a top-level control: its platform window, the back buffer that all its
// controls are composed into, and the input state that belongs to one window (focus, mouse
// capture, the control under the pointer, an open popup). Controls and forms reach their
// platform window only through here.
//
// Mouse: a press, move or release goes to the topmost visible windowed control under the
// pointer, or to a graphic control of it under the pointer. A press on a control whose style
// holds csCaptureMouse captures the mouse until the next release of any button, wherever it
// lands; an event that shows the captured button up or the window losing the focus ends the
// capture too. Without capture a release goes to whatever is under the pointer.
//
// Hover: the control under the pointer gets CM_MOUSEENTER when the pointer comes over it and
// CM_MOUSELEAVE when it moves to another control, leaves the window or the control goes.
//
// Wheel: WM_MOUSEWHEEL (WM_MOUSEHWHEEL) to the enabled control under the pointer, then to each
// parent, then to the focused control when it was not among them, until one answers that it
// took the turn; so a switch with the focus turns only while nothing under the pointer scrolls.
//
// Keys go to the focused control (the window itself when none has the focus):
// | key               | asked first      | without the flag                                 |
// | Tab, Shift+Tab    | DLGC_WANTTAB     | focus to the next / previous tab stop            |
// | arrows            | DLGC_WANTARROWS  | focus to the next (Right, Down) / previous (Left, |
// |                   |                  | Up) control of the same parent, tab stop or not  |
// | Alt+F4            |                  | the window closes as its close button does       |
// | menu key,         |                  | WM_CONTEXTMENU with (-1, -1): the control's popup |
// | Shift+F10         |                  | menu opens at the control                         |
// | anything else     |                  | WM_KEYDOWN to the control                        |
//
// Active: the window has the keyboard of the desktop. While it is inactive the focused control
// keeps the focus but hears CM_WINDOWACTIVE 0 (the caret stops blinking).
//
// Painting: invalidated areas are repainted when the loop runs dry (PaintPending) and only
// those areas are presented.
//
// Size and place: the top control's bounds and the platform window follow each other. A change
// by code goes to the platform; one that the platform reports (the user, the window manager, or
// the echo of a request) goes to the top control, unless a later request has overtaken it. The
// back buffer keeps its pixels when the size changes: only the area that it did not hold
// before, and the controls that moved or changed size, are painted again.
#include "kt/Export.h"
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Types.h"
#include "kt/platform/Platform.h"

#include <deque>
#include <string>
#include <vector>

namespace kt {

class TControl;
class TIcon;
class TWinControl;

class KT_API TWindowHost {
public:
    TWindowHost(TWinControl& top, Platform& platform, const WindowSpec& spec);
    ~TWindowHost();
    TWindowHost(const TWindowHost&) = delete;
    TWindowHost& operator=(const TWindowHost&) = delete;

    WindowId Window() const { return m_window; }
    TWinControl& Top() const { return m_top; }

    // The platform window's own calls.
    void ShowWindow(bool visible);
    // The client area on the screen.
    TRect ScreenBounds() const;
    void SetTitle(const std::string& title);
    void StartTextInput();
    void StopTextInput();
    std::string ClipboardText();
    void SetClipboardText(const std::string& text);
    // The caret of the control that takes text, in client coordinates, for an input method.
    void SetTextInputCaret(const TRect& caret);
    std::string PrimarySelectionText();
    void SetPrimarySelection(const Platform::TextSource& source);

    TWinControl* Focus() const { return m_focus; }
    // Moves the focus, sending WM_KILLFOCUS to the old control and WM_SETFOCUS to the new.
    void SetFocus(TWinControl* control);
    // Gives the focus to the first tab stop when nothing has it yet.
    void Activate();
    // Whether the window has the desktop's keyboard; see the header.
    bool Active() const { return m_active; }
    void SetActive(bool value);
    TControl* Capture() const { return m_capture; }
    // The control under the pointer; null when the pointer is outside the window.
    TControl* Hover() const { return m_hover; }
    // The last pointer position in client coordinates.
    TPoint PointerPos() const { return m_pointer; }
    void SetCapture(TControl* control) { m_capture = control; }
    // The window lost the focus or was hidden: no press in it goes on.
    void CancelMouse();
    // A popup that takes the keys and closes (WM_CANCELMODE) on a press outside it.
    TWinControl* Popup() const { return m_popup; }
    void SetPopup(TWinControl* popup) { m_popup = popup; }

    // A control leaves the window: forget every pointer to it or its children.
    void ControlGone(const TControl* control);

    void HandleMouse(const PlatformEvent& event);
    // The wheel goes to the control under the pointer and up its parents, then to the focused
    // control, until one takes the turn; an open popup takes it alone.
    void HandleWheel(const PlatformEvent& event);
    void HandleKey(const PlatformEvent& event);
    void HandleText(const PlatformEvent& event);
    // The platform lost the window's pixels: present all of them again.
    void Expose();

    // The back buffer, the size of the top control's client area.
    TBitmap& BackBuffer() { return m_backBuffer; }
    TPixelSurface Surface() { return m_backBuffer.Surface(); }
    // Gives the window the icon's images, every size; an empty icon removes it.
    void SetIcon(const TIcon& icon);
    // The top control changed size or place: the back buffer and the platform window follow.
    void Resize(int clientWidth, int clientHeight);
    void Move(int left, int top);
    // Raises EOutOfResources when a back buffer cannot hold a client area of that size.
    static void CheckClientSize(int clientWidth, int clientHeight);
    // Asks the platform to minimise, maximise or restore the window (or to show it so).
    void SetState(WindowShowState state);
    // Gives the platform window the frame of `spec` (TWinControl::CreateParams).
    void SetStyle(const WindowSpec& spec);
    // From the platform: the window got this client size, place or state.
    void Resized(int clientWidth, int clientHeight);
    void Moved(int left, int top);
    void StateChanged(WindowShowState state);
    // Something wants painting; PaintPending will run.
    void SchedulePaint() { m_paintPending = true; }
    bool PaintPending() const { return m_paintPending; }
    // Repaints what was invalidated and presents it, with what was drawn outside Paint.
    void Paint();
    // Window area drawn into; presented by the next Paint.
    void AddPresent(const TRect& windowRect);
    // Number of times pixels were presented, and what went out last (for tests and benches).
    int PresentCount() const { return m_presentCount; }
    const std::vector<TRect>& LastPresented() const { return m_lastPresented; }

private:
    TControl* HitTest(TPoint p) const;
    void UpdateCursor(TControl* control);
    void SetHover(TControl* control);
    bool HandleSystemKey(const PlatformEvent& event, TWinControl* target);
    void RequestClientSize(int clientWidth, int clientHeight);

    TWinControl& m_top;
    Platform& m_platform;
    WindowId m_window = kNoWindow;
    TBitmap m_backBuffer;
    // None of these own; ControlGone clears them.
    TWinControl* m_focus = nullptr;
    TControl* m_capture = nullptr;
    TWinControl* m_popup = nullptr;
    TControl* m_hover = nullptr;
    TPoint m_pointer{-1, -1};
    bool m_active = false;
    MouseButtonId m_captureButton = MouseButtonId::Left;
    std::vector<TRect> m_present;
    std::vector<TRect> m_lastPresented;
    std::vector<TRect> m_exposed; // window areas that the back buffer did not hold
    // What the platform window has, as far as we know, and the sizes asked of it whose
    // Resized events have not come back yet, oldest first.
    TSize m_platformSize;
    TPoint m_platformPlace;
    std::deque<TSize> m_sizeRequests;
    bool m_paintPending = false;
    int m_presentCount = 0;
};

} // namespace kt
