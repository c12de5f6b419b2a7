#pragma once
// Windows in memory with synthetic input: the platform of tests and screenshots. It behaves as
// SDL does towards the layers above; what SDL would show on screen is kept as pixels here.
#include "kt/Export.h"
#include "kt/platform/Platform.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace kt {

class KT_API HeadlessPlatform : public Platform {
public:
    struct Window {
        WindowSpec Spec; // Left, Top, the client size and the frame follow the window
        bool Visible = false;
        bool TextInput = false;
        PlatformRect TextCaret{};                        // as SetTextInputCaret told it last
        WindowShowState State = WindowShowState::Normal; // while hidden: how it will show
        bool Zoomed = false;                             // has the bounds of a maximised window
        PlatformRect Restore{};      // the bounds it had before (X, Y, client width and height)
        std::vector<uint8_t> Pixels; // presented client area, BGR, Stride = ClientWidth * 3
        int PresentCount = 0;
        std::vector<PlatformRect> LastPresented;
        struct IconImage {
            int Width = 0;
            int Height = 0;
            std::vector<uint32_t> Pixels; // 0xAARRGGBB, rows top-down
        };
        std::vector<IconImage> Icon; // as the last SetWindowIcon gave it
        int IconSetCount = 0;
    };
    // The client sizes that a window manager lets the user give a window; 0: no maximum.
    struct SizeHints {
        int MinWidth = 0;
        int MinHeight = 0;
        int MaxWidth = 0;
        int MaxHeight = 0;
        friend bool operator==(const SizeHints&, const SizeHints&) = default;
    };
    struct Message {
        std::string Title;
        std::string Text;
    };

    // The widest and highest client area a window or the screen may have, in pixels: a larger
    // one raises EOutOfResources ("Cannot make a window of W x H pixels"). Below the toolkit's
    // own limit (TControl::kMaxWindowExtent), so that no test keeps gigabytes of pixels; a test
    // of something wider sizes its window by this.
    static constexpr int kLargestWindow = 16384;

    // At KT_SCALE when it is set (ScreenScale.h), otherwise 96.
    HeadlessPlatform();

    const char* Name() const override { return "headless"; }

    WindowId CreateWindow(const WindowSpec& spec) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetWindowTitle(WindowId window, const std::string& title) override;
    void SetClientSize(WindowId window, int width, int height) override;
    PlatformRect ClientBounds(WindowId window) override;
    void SetWindowPosition(WindowId window, int left, int top) override;
    void SetWindowStyle(WindowId window, const WindowSpec& spec) override;
    void SetWindowState(WindowId window, WindowShowState state) override;
    PlatformRect ScreenBounds() override { return m_screen; }
    PlatformRect DesktopBounds() override { return m_screen; }
    void SetWindowIcon(WindowId window, std::span<const IconImageView> images) override;
    void Present(WindowId window, const PixelView& pixels,
                 std::span<const PlatformRect> rects) override;
    TimePoint Now() const override { return m_now; }
    WaitResult WaitEvent(PlatformEvent& event, TimePoint deadline) override;
    bool PollEvent(PlatformEvent& event) override;
    void Wake() override;
    // Watched descriptors are looked at, without sleeping, when the queue is empty.
    bool WatchDescriptor(int fd, short events) override;
    void UnwatchDescriptor(int fd) override;
    void StartTextInput(WindowId window) override;
    void StopTextInput(WindowId window) override;
    void SetCursor(CursorShape shape) override { m_cursor = shape; }
    CaretBlinkSettings CaretBlink() override { return m_caretBlink; }
    void SetCaretBlink(CaretBlinkSettings value) { m_caretBlink = value; }
    std::string ClipboardText() override { return m_clipboard; }
    void SetClipboardText(const std::string& text) override { m_clipboard = text; }
    // In memory, as the clipboard is: ours asked of its source, or another program's.
    std::string PrimarySelectionText() override {
        return m_primaryOurs ? SourceText(m_primarySource) : m_primary;
    }
    void SetPrimarySelection(const TextSource& source) override {
        if (m_primaryOurs && SameSource(source, m_primarySource))
            return;
        m_primaryOurs = true;
        m_primarySource = source;
        ++m_primaryOffers;
    }
    // Another program takes the primary selection with `text`.
    void SetPrimarySelectionText(const std::string& text) {
        m_primary = text;
        m_primaryOurs = false;
        m_primarySource.reset();
    }
    // How often the program took the primary selection.
    int PrimarySelectionOffers() const { return m_primaryOffers; }
    void SetTextInputCaret(WindowId window, const PlatformRect& caret) override;
    void ShowMessage(WindowId owner, const std::string& title, const std::string& text) override;
    int PixelsPerInch() override { return m_pixelsPerInch; }
    // A screen of another resolution; values below 1 raise Exception.
    void SetPixelsPerInch(int value);
    // As a compositor that moved the windows to a screen of that resolution: SetPixelsPerInch,
    // then ScaleChanged queued for each window.
    void ChangeScreenScale(int pixelsPerInch);

    // Called when a wait finds no event queued and no timer due, before the wait gives up (on
    // which Application->Run returns and a modal loop such as an open popup menu ends): a test
    // queues what comes next there, seeing the state that the queued input led to, such as the
    // menu that a right click just opened. Queuing nothing gives up as before. It may replace
    // or clear itself; it is called again at the next dry wait.
    std::function<void()> WhenDry;

    // The clock starts at an arbitrary point and moves only when a test moves it.
    void Advance(std::chrono::milliseconds ms) { m_now += ms; }

    // Synthetic input, queued as the real platform would deliver it.
    void Post(PlatformEvent event) { m_queue.push_back(std::move(event)); }
    void MouseMove(WindowId window, int x, int y, uint16_t modifiers = 0);
    void MouseDown(WindowId window, MouseButtonId button, int x, int y, uint16_t modifiers = 0);
    void MouseUp(WindowId window, MouseButtonId button, int x, int y, uint16_t modifiers = 0);
    // Move, press and release at one point.
    void Click(WindowId window, MouseButtonId button, int x, int y, uint16_t modifiers = 0);
    // The wheel at a point: `delta` in wheel units (kWheelDelta a notch), vertical unless
    // `horizontal`.
    void Wheel(WindowId window, int x, int y, int delta, bool horizontal = false,
               uint16_t modifiers = 0);
    void KeyDown(WindowId window, uint16_t key, uint16_t modifiers = 0);
    void KeyUp(WindowId window, uint16_t key, uint16_t modifiers = 0);
    // Key down and up.
    void Key(WindowId window, uint16_t key, uint16_t modifiers = 0);
    void Type(WindowId window, const std::string& text);
    void RequestClose(WindowId window);

    // The screen that windows are centred and maximised on: 1024 x 768 at first.
    void SetScreenSize(int width, int height);
    // What the user does through the window manager, which honours the size hints and queues
    // the events that the real platform sends. Minimising and maximising are SetWindowState.
    void UserResize(WindowId window, int clientWidth, int clientHeight);
    void UserMove(WindowId window, int left, int top);

    // Inspection.
    const Window* Find(WindowId window) const;
    SizeHints Hints(WindowId window) const;
    // The presented pixels of a window's client area.
    PixelView Pixels(WindowId window) const;
    // One presented pixel as 0xRRGGBB.
    uint32_t PixelAt(WindowId window, int x, int y) const;
    std::vector<WindowId> Windows() const;
    const std::vector<Message>& Messages() const { return m_messages; }
    void ClearMessages() { m_messages.clear(); }
    CursorShape Cursor() const { return m_cursor; }
    size_t PendingEvents() const { return m_queue.size(); }

private:
    Window& Get(WindowId window);
    static void CheckSize(int clientWidth, int clientHeight);
    // The window manager's side (HeadlessWindowManager.cpp).
    void PlaceNew(WindowId id, Window& w);
    void Settle(WindowId id, Window& w);
    void Reshape(WindowId id, Window& w, const PlatformRect& bounds);

    std::map<WindowId, Window> m_windows;
    WindowId m_nextId = 1;
    bool PollDescriptors(PlatformEvent& event);

    std::deque<PlatformEvent> m_queue;
    std::vector<std::pair<int, short>> m_watched;
    std::vector<Message> m_messages;
    std::string m_clipboard;
    std::string m_primary; // another program's
    bool m_primaryOurs = false;
    TextSource m_primarySource;
    int m_primaryOffers = 0;
    CursorShape m_cursor = CursorShape::Arrow;
    TimePoint m_now = TimePoint{} + std::chrono::hours(1);
    CaretBlinkSettings m_caretBlink;
    int m_pixelsPerInch;
    PlatformRect m_screen{0, 0, 1024, 768};
    int m_placed = 0; // windows the window manager placed, for its cascade
};

} // namespace kt
