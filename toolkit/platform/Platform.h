#pragma once
// The window-system interface. Controls and forms talk only to this; `sdl/` gives real windows,
// `headless/` windows in memory. Pixels cross it as 24-bit BGR rows, so it knows no bitmap class.
#include "platform/VirtualKeys.h"
#include "sysutils/SysUtils.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kt {

using WindowId = uint32_t;
constexpr WindowId kNoWindow = 0;

struct PlatformRect {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    friend bool operator==(const PlatformRect&, const PlatformRect&) = default;
};

// A read-only view of 24-bit pixels, three bytes a pixel in the order blue, green, red.
struct PixelView {
    const uint8_t* Data = nullptr;
    int Stride = 0; // bytes from one row to the next
    int Width = 0;
    int Height = 0;
};

// One image of a window's icon: Width x Height pixels, rows top-down, each 0xAARRGGBB with the
// alpha not premultiplied.
struct IconImageView {
    const uint32_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
};

enum class MouseButtonId : uint8_t { Left, Right, Middle };

// The modifier bit that says the button is down (kModLeft, kModRight, kModMiddle).
constexpr uint16_t ButtonModifier(MouseButtonId button) {
    switch (button) {
    case MouseButtonId::Left:
        return kModLeft;
    case MouseButtonId::Right:
        return kModRight;
    case MouseButtonId::Middle:
        return kModMiddle;
    }
    return 0;
}

enum class EventKind : uint8_t {
    MouseMove,
    MouseDown,
    MouseUp,
    MouseLeave,
    KeyDown,
    KeyUp,
    TextInput,    // Text holds UTF-8 that the user typed (after layouts and compose keys)
    CloseRequest, // the user asked to close the window
    Exposed,      // the window's pixels were lost and must be presented again
    FocusGained,
    FocusLost,
    Wake, // from Wake(): lets a blocked loop look at its own state
};

struct PlatformEvent {
    EventKind Kind = EventKind::Wake;
    WindowId Window = kNoWindow;
    int X = 0; // client coordinates for mouse events
    int Y = 0;
    MouseButtonId Button = MouseButtonId::Left;
    uint16_t Key = 0;       // a VK_ code for key events
    uint16_t Modifiers = 0; // kMod* bits
    bool Repeat = false;    // key held down
    std::string Text{};
};

enum class CursorShape : uint8_t { Arrow, IBeam, Cross, Hand, Wait, No, SizeAll };

struct WindowSpec {
    std::string Title{};
    int Left = 0; // outer top-left on the screen
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    bool Resizable = false;
};

// No window system to show windows on.
class ENoDisplay : public Exception {
public:
    using Exception::Exception;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Picks the platform for a program: KT_PLATFORM=headless|sdl when set, otherwise SDL when
    // a display exists. Raises ENoDisplay when SDL is wanted but there is no display.
    static std::unique_ptr<Platform> Select();

    virtual const char* Name() const = 0;

    virtual WindowId CreateWindow(const WindowSpec& spec) = 0;
    virtual void DestroyWindow(WindowId window) = 0;
    virtual void ShowWindow(WindowId window, bool visible) = 0;
    virtual void SetWindowTitle(WindowId window, const std::string& title) = 0;
    virtual void SetClientSize(WindowId window, int width, int height) = 0;
    // The icon of the window in every size given, for the window manager to choose from; none
    // removes it. The platform keeps its own copy.
    virtual void SetWindowIcon(WindowId window, std::span<const IconImageView> images) = 0;

    // Copies the given rectangles of `pixels` (the whole client area) to the screen.
    virtual void Present(WindowId window, const PixelView& pixels,
                         std::span<const PlatformRect> rects) = 0;

    // Waits for the next event. The headless platform never waits: it answers false when its
    // queue is empty. Real platforms answer false only when the system failed.
    virtual bool WaitEvent(PlatformEvent& event) = 0;
    virtual bool PollEvent(PlatformEvent& event) = 0;
    // Makes a waiting WaitEvent return with a Wake event.
    virtual void Wake() = 0;

    virtual void StartTextInput(WindowId window) = 0;
    virtual void StopTextInput(WindowId window) = 0;
    virtual void SetCursor(CursorShape shape) = 0;

    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // Shows a modal message box and returns when it is closed.
    virtual void ShowMessage(WindowId owner, const std::string& title, const std::string& text) = 0;
};

} // namespace kt
