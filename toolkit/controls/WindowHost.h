#pragma once
// The window of a top-level control: its platform window, the back buffer that all its
// controls are composed into, and the input state that belongs to one window (focus, mouse
// capture, the control under the pointer, an open popup).
//
// Mouse: a press, move or release goes to the topmost visible windowed control under the
// pointer, or to a graphic control of it under the pointer. A press on a control whose style
// holds csCaptureMouse captures the mouse until the next release of any button, wherever it
// lands; an event that shows the captured button up or the window losing the focus ends the
// capture too. Without capture a release goes to whatever is under the pointer.
//
// Keys go to the focused control (the window itself when none has the focus):
// | key               | asked first      | without the flag                                 |
// | Tab, Shift+Tab    | DLGC_WANTTAB     | focus to the next / previous tab stop            |
// | arrows            | DLGC_WANTARROWS  | focus to the next (Right, Down) / previous (Left, |
// |                   |                  | Up) control of the same parent, tab stop or not  |
// | anything else     |                  | WM_KEYDOWN to the control                        |
//
// Painting: invalidated areas are repainted when the loop runs dry (PaintPending) and only
// those areas are presented.
#include "graphics/Bitmap.h"
#include "graphics/Types.h"
#include "platform/Platform.h"

#include <vector>

namespace kt {

class TControl;
class TIcon;
class TWinControl;

class TWindowHost {
public:
    TWindowHost(TWinControl& top, Platform& platform, const WindowSpec& spec);
    ~TWindowHost();
    TWindowHost(const TWindowHost&) = delete;
    TWindowHost& operator=(const TWindowHost&) = delete;

    WindowId Window() const { return m_window; }
    TWinControl& Top() const { return m_top; }
    Platform& GetPlatform() const { return m_platform; }

    TWinControl* Focus() const { return m_focus; }
    // Moves the focus, sending WM_KILLFOCUS to the old control and WM_SETFOCUS to the new.
    void SetFocus(TWinControl* control);
    // Gives the focus to the first tab stop when nothing has it yet.
    void Activate();
    TControl* Capture() const { return m_capture; }
    void SetCapture(TControl* control) { m_capture = control; }
    // The window lost the focus or was hidden: no press in it goes on.
    void CancelMouse();
    // A popup that takes the keys and closes (WM_CANCELMODE) on a press outside it.
    TWinControl* Popup() const { return m_popup; }
    void SetPopup(TWinControl* popup) { m_popup = popup; }

    // A control leaves the window: forget every pointer to it or its children.
    void ControlGone(const TControl* control);

    void HandleMouse(const PlatformEvent& event);
    void HandleKey(const PlatformEvent& event);
    void HandleText(const PlatformEvent& event);
    // The platform lost the window's pixels: present all of them again.
    void Expose();

    // The back buffer, the size of the top control's client area.
    TBitmap& BackBuffer() { return m_backBuffer; }
    TPixelSurface Surface() { return m_backBuffer.Surface(); }
    // Gives the window the icon's images, every size; an empty icon removes it.
    void SetIcon(const TIcon& icon);
    // The client size changed: resize the platform window and the back buffer.
    void Resize(int clientWidth, int clientHeight);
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

    TWinControl& m_top;
    Platform& m_platform;
    WindowId m_window = kNoWindow;
    TBitmap m_backBuffer;
    // None of these own; ControlGone clears them.
    TWinControl* m_focus = nullptr;
    TControl* m_capture = nullptr;
    TWinControl* m_popup = nullptr;
    MouseButtonId m_captureButton = MouseButtonId::Left;
    std::vector<TRect> m_present;
    std::vector<TRect> m_lastPresented;
    bool m_paintPending = false;
    int m_presentCount = 0;
};

} // namespace kt
