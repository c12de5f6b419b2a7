#pragma once
// The window-system interface. Controls and forms talk only to this; `x11/` and `sdl/` give
// real windows, `headless/` windows in memory. Pixels cross it as 24-bit BGR rows, so it knows no
// bitmap class.
#include "kt/Export.h"
#include "kt/platform/VirtualKeys.h"
#include "kt/sysutils/SysUtils.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace kt {

using WindowId = uint32_t;
constexpr WindowId kNoWindow = 0;

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
// A deadline that never comes.
constexpr TimePoint kNoDeadline = TimePoint::max();

struct KT_API PlatformRect {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    friend bool operator==(const PlatformRect&, const PlatformRect&) = default;
};

// A read-only view of 24-bit pixels, three bytes a pixel in the order blue, green, red.
struct KT_API PixelView {
    const uint8_t* Data = nullptr;
    int Stride = 0; // bytes from one row to the next
    int Width = 0;
    int Height = 0;
};

// Wheel units of one notch, as desktops count them.
constexpr int kWheelDelta = 120;

// One image of a window's icon: Width x Height pixels, rows top-down, each 0xAARRGGBB with the
// alpha not premultiplied.
struct KT_API IconImageView {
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
    // The wheel turned by WheelDelta (120 a notch; finer from high-resolution wheels and
    // touchpads) at X, Y: MouseWheel away from the user positive, MouseHWheel right positive.
    MouseWheel,
    MouseHWheel,
    KeyDown,
    KeyUp,
    TextInput,    // Text holds UTF-8 that the user typed (after layouts and compose keys)
    CloseRequest, // the user asked to close the window
    Exposed,      // the window's pixels were lost and must be presented again
    FocusGained,
    FocusLost,
    Wake, // from Wake(): lets a blocked loop look at its own state
    // A descriptor given to WatchDescriptor is ready: X the descriptor, Y poll()'s revents.
    DescriptorReady,
    // The window changed under the user's or the window manager's hand, or after a request:
    Resized,   // the client area is now X x Y pixels (also after SetClientSize)
    Moved,     // the outer top-left corner is now at X, Y on the screen
    Minimized, // the window became an icon
    Maximized,
    Restored, // neither minimised nor maximised any more
    // The window came to a screen of another resolution (moved to another output, or the
    // output's scale changed): X is its pixels per inch now, as PixelsPerInch() answers from
    // then on. The toolkit scales the window's form to it and presents it whole.
    ScaleChanged,
};

// Input from the user: what the start-up trace times a frame from (PresentTrace).
constexpr bool IsUserInput(EventKind kind) {
    switch (kind) {
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseWheel:
    case EventKind::MouseHWheel:
    case EventKind::KeyDown:
    case EventKind::KeyUp:
    case EventKind::TextInput:
        return true;
    default:
        return false;
    }
}

struct KT_API PlatformEvent {
    EventKind Kind = EventKind::Wake;
    WindowId Window = kNoWindow;
    int X = 0; // client coordinates for mouse events
    int Y = 0;
    MouseButtonId Button = MouseButtonId::Left;
    uint16_t Key = 0;       // a VK_ code for key events
    uint16_t Modifiers = 0; // kMod* bits
    bool Repeat = false;    // key held down
    int WheelDelta = 0;     // MouseWheel, MouseHWheel
    std::string Text{};
};

enum class CursorShape : uint8_t { Arrow, IBeam, Cross, Hand, Wait, No, SizeAll };

enum class WindowKind : uint8_t {
    Normal,
    Tooltip, // no frame, placed by the program, never takes the focus (a hint)
};
// What the window manager is told of a top-level window.
enum class WindowRole : uint8_t { Normal, Dialog, Tool };
enum class WindowShowState : uint8_t { Normal, Minimized, Maximized };
// Title-bar buttons; the close button brings the window menu along.
constexpr uint8_t kTitleClose = 1;
constexpr uint8_t kTitleMinimize = 2;
constexpr uint8_t kTitleMaximize = 4;

struct KT_API WindowSpec {
    WindowKind Kind = WindowKind::Normal;
    std::string Title{};
    int Left = 0; // outer top-left on the screen
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    // The user may resize it, down to a client area of 1 x 1; otherwise the size hints pin the
    // window at its size, and follow it when SetClientSize changes it.
    bool Resizable = false;
    bool Decorated = true; // a frame and a title bar
    WindowRole Role = WindowRole::Normal;
    uint8_t TitleButtons = kTitleClose | kTitleMinimize | kTitleMaximize;
    bool PlacedByPlatform = false; // the window manager picks the place (Moved tells it)
    WindowShowState State = WindowShowState::Normal; // how ShowWindow shows it
};

// How the desktop blinks a text caret. The defaults are those of GTK desktops without a settings
// daemon: a phase of 600 ms, and a caret that stays on after 10 s without input.
struct KT_API CaretBlinkSettings {
    int PhaseMs = 600;     // each of on and off; 0: the caret does not blink
    int TimeoutMs = 10000; // then it stays on until the next input; 0: it blinks for ever
    friend bool operator==(const CaretBlinkSettings&, const CaretBlinkSettings&) = default;
};

// No window system to show windows on.
class KT_API ENoDisplay : public Exception {
public:
    using Exception::Exception;
};

class KT_API Platform {
public:
    virtual ~Platform() = default;

    // Picks the platform for a program: KT_PLATFORM=x11|wayland|sdl|headless when set,
    // otherwise Wayland where WAYLAND_DISPLAY names a compositor that answers, X11 where
    // DISPLAY is set, SDL elsewhere. Raises ENoDisplay when there is no display.
    // A platform installed with Install comes first, whatever KT_PLATFORM says.
    static std::unique_ptr<Platform> Select();
    // Makes Select answer with what `maker` makes: a library that hosts our windows inside
    // another toolkit installs its guest platform so before the application opens one. An
    // empty function removes it.
    using Maker = std::function<std::unique_ptr<Platform>()>;
    static void Install(Maker maker);

    virtual const char* Name() const = 0;

    virtual WindowId CreateWindow(const WindowSpec& spec) = 0;
    virtual void DestroyWindow(WindowId window) = 0;
    virtual void ShowWindow(WindowId window, bool visible) = 0;
    virtual void SetWindowTitle(WindowId window, const std::string& title) = 0;
    // Sizes the client area (at least 1 x 1); a Resized event with the size it got follows.
    virtual void SetClientSize(WindowId window, int width, int height) = 0;
    // The client area on the screen: its top-left corner and its size.
    virtual PlatformRect ClientBounds(WindowId window) = 0;
    // Moves the outer top-left corner.
    virtual void SetWindowPosition(WindowId window, int left, int top) = 0;
    // Takes the frame of `spec`: Resizable, Decorated, Role and TitleButtons.
    virtual void SetWindowStyle(WindowId window, const WindowSpec& spec) = 0;
    // Minimises, maximises or restores the window; a hidden one is shown so. What came of it
    // arrives as events: Resized, Moved, and Minimized, Maximized or Restored.
    virtual void SetWindowState(WindowId window, WindowShowState state) = 0;
    // The primary screen, and the desktop that all screens make together, in screen pixels.
    virtual PlatformRect ScreenBounds() = 0;
    virtual PlatformRect DesktopBounds() = 0;
    // The icon of the window in every size given, for the window manager to choose from; none
    // removes it. The platform keeps its own copy.
    virtual void SetWindowIcon(WindowId window, std::span<const IconImageView> images) = 0;

    // Copies the given rectangles of `pixels` (the whole client area) to the screen.
    virtual void Present(WindowId window, const PixelView& pixels,
                         std::span<const PlatformRect> rects) = 0;

    // The clock that timers run on. The headless platform's is set by tests.
    virtual TimePoint Now() const { return Clock::now(); }

    enum class WaitResult : uint8_t {
        Event,   // `event` holds the next event
        Timeout, // the deadline came first
        Dry,     // no event will come: the system failed, or the headless queue is empty
    };
    // Sleeps until the next event or the deadline, whichever comes first; never polls. The
    // headless platform never sleeps: with its queue empty it answers Timeout when its clock
    // has reached the deadline, otherwise Dry.
    virtual WaitResult WaitEvent(PlatformEvent& event, TimePoint deadline) = 0;
    virtual bool PollEvent(PlatformEvent& event) = 0;
    // Makes a waiting WaitEvent return with a Wake event.
    virtual void Wake() = 0;
    // A timer was started, due at `due`. A platform whose loop sleeps only inside WaitEvent
    // needs nothing (the loop reads the deadline before it sleeps); the guest platform, whose
    // host sleeps for it, is told so that a timer started outside our loop still comes.
    virtual void TimerStarted(TimePoint) {}

    // One more descriptor for WaitEvent to sleep on besides the window system's (poll() events
    // in `events`: POLLIN, POLLOUT); when it is ready, WaitEvent returns DescriptorReady. A
    // second call for the same descriptor changes its events. Answers false on a platform
    // that cannot wait on other descriptors; the caller then goes without.
    virtual bool WatchDescriptor(int fd, short events) {
        (void)fd;
        (void)events;
        return false;
    }
    virtual void UnwatchDescriptor(int fd) { (void)fd; }

    // The desktop's caret blinking; asked when an edit box takes the focus.
    virtual CaretBlinkSettings CaretBlink() { return {}; }

    virtual void StartTextInput(WindowId window) = 0;
    virtual void StopTextInput(WindowId window) = 0;
    // Where the caret of the control that takes text stands, in the window's client pixels: an
    // input method shows what it offers beside it. Ignored where no input method asks.
    virtual void SetTextInputCaret(WindowId window, const PlatformRect& caret) {
        (void)window;
        (void)caret;
    }
    virtual void SetCursor(CursorShape shape) = 0;

    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // The primary selection: the text the user selected last, in any program, which a middle
    // click pastes. A platform without one keeps none: it answers empty.
    virtual std::string PrimarySelectionText() { return {}; }
    // The text of a selection, asked for only when a program pastes it, so that a selection of
    // megabytes costs nothing while the user extends it; empty once its owner has gone.
    using TextSource = std::weak_ptr<const std::function<std::string()>>;
    // Takes the primary selection with what `source` gives; the same source again while it is
    // ours changes nothing.
    virtual void SetPrimarySelection(const TextSource& source) { (void)source; }

    // Shows a modal message box and returns when it is closed.
    virtual void ShowMessage(WindowId owner, const std::string& title, const std::string& text) = 0;

    // The screen's resolution in pixels per inch, 96 at a scale of 1 (ScreenScale.h). A platform
    // that cannot tell answers 96; one whose screens change scale says so with ScaleChanged.
    virtual int PixelsPerInch() { return 96; }
};

// What a selection's source gives now; empty when it has gone.
inline std::string SourceText(const Platform::TextSource& source) {
    const auto text = source.lock();
    return text && *text ? (*text)() : std::string();
}

// Whether two sources are the same one.
inline bool SameSource(const Platform::TextSource& a, const Platform::TextSource& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace kt
