#pragma once
// Windows in memory with synthetic input: the platform of tests and screenshots. It behaves as
// SDL does towards the layers above; what SDL would show on screen is kept as pixels here.
#include "platform/Platform.h"

#include <deque>
#include <map>
#include <vector>

namespace kt {

class HeadlessPlatform : public Platform {
public:
    struct Window {
        WindowSpec Spec;
        bool Visible = false;
        bool TextInput = false;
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
    struct Message {
        std::string Title;
        std::string Text;
    };

    const char* Name() const override { return "headless"; }

    WindowId CreateWindow(const WindowSpec& spec) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetWindowTitle(WindowId window, const std::string& title) override;
    void SetClientSize(WindowId window, int width, int height) override;
    void SetWindowIcon(WindowId window, std::span<const IconImageView> images) override;
    void Present(WindowId window, const PixelView& pixels,
                 std::span<const PlatformRect> rects) override;
    bool WaitEvent(PlatformEvent& event) override { return PollEvent(event); }
    bool PollEvent(PlatformEvent& event) override;
    void Wake() override;
    void StartTextInput(WindowId window) override;
    void StopTextInput(WindowId window) override;
    void SetCursor(CursorShape shape) override { m_cursor = shape; }
    std::string ClipboardText() override { return m_clipboard; }
    void SetClipboardText(const std::string& text) override { m_clipboard = text; }
    void ShowMessage(WindowId owner, const std::string& title, const std::string& text) override;

    // Synthetic input, queued as the real platform would deliver it.
    void Post(PlatformEvent event) { m_queue.push_back(std::move(event)); }
    void MouseMove(WindowId window, int x, int y, uint16_t modifiers = 0);
    void MouseDown(WindowId window, MouseButtonId button, int x, int y, uint16_t modifiers = 0);
    void MouseUp(WindowId window, MouseButtonId button, int x, int y, uint16_t modifiers = 0);
    // Move, press and release at one point.
    void Click(WindowId window, MouseButtonId button, int x, int y, uint16_t modifiers = 0);
    void KeyDown(WindowId window, uint16_t key, uint16_t modifiers = 0);
    void KeyUp(WindowId window, uint16_t key, uint16_t modifiers = 0);
    // Key down and up.
    void Key(WindowId window, uint16_t key, uint16_t modifiers = 0);
    void Type(WindowId window, const std::string& text);
    void RequestClose(WindowId window);

    // Inspection.
    const Window* Find(WindowId window) const;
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

    std::map<WindowId, Window> m_windows;
    WindowId m_nextId = 1;
    std::deque<PlatformEvent> m_queue;
    std::vector<Message> m_messages;
    std::string m_clipboard;
    CursorShape m_cursor = CursorShape::Arrow;
};

} // namespace kt
