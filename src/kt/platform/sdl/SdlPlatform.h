#pragma once
// Real windows through SDL2: one window surface per top-level window, blocking event wait,
// dirty rectangles presented with SDL_UpdateWindowSurfaceRects. No renderer, no GL.
#include "kt/platform/Platform.h"
#include "kt/platform/PresentTrace.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

struct SDL_Cursor;
struct SDL_Window;
union SDL_Event;

namespace kt {

class SdlX11;

class SdlPlatform : public Platform {
public:
    // Initialises SDL's video; raises ENoDisplay when there is no display to open.
    KT_API static std::unique_ptr<Platform> Open();
    ~SdlPlatform() override;

    const char* Name() const override { return "sdl"; }

    WindowId CreateWindow(const WindowSpec& spec) override;
    void DestroyWindow(WindowId window) override;
    void ShowWindow(WindowId window, bool visible) override;
    void SetWindowTitle(WindowId window, const std::string& title) override;
    void SetClientSize(WindowId window, int width, int height) override;
    PlatformRect ClientBounds(WindowId window) override;
    void SetWindowPosition(WindowId window, int left, int top) override;
    void SetWindowStyle(WindowId window, const WindowSpec& spec) override;
    void SetWindowState(WindowId window, WindowShowState state) override;
    PlatformRect ScreenBounds() override;
    PlatformRect DesktopBounds() override;
    void SetWindowIcon(WindowId window, std::span<const IconImageView> images) override;
    void Present(WindowId window, const PixelView& pixels,
                 std::span<const PlatformRect> rects) override;
    WaitResult WaitEvent(PlatformEvent& event, TimePoint deadline) override;
    bool PollEvent(PlatformEvent& event) override;
    void Wake() override;
    void StartTextInput(WindowId window) override;
    void StopTextInput(WindowId window) override;
    void SetCursor(CursorShape shape) override;
    CaretBlinkSettings CaretBlink() override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    void ShowMessage(WindowId owner, const std::string& title, const std::string& text) override;
    int PixelsPerInch() override;

private:
    explicit SdlPlatform(std::unique_ptr<SdlX11> x11);
    // Turns an SDL event into ours; false for events the layers above do not need.
    bool Translate(const SDL_Event& from, PlatformEvent& to);
    bool TranslateButton(const SDL_Event& from, PlatformEvent& to);
    static int WatchMouse(void* self, SDL_Event* event);
    void NoteInput(const PlatformEvent& event);
    void Show(WindowId window, SDL_Window* w);
    bool IsTooltip(WindowId window) const;

    uint32_t m_wakeEvent = 0;
    std::array<SDL_Cursor*, 7> m_cursors{}; // made on first use, freed with the platform
    CursorShape m_cursor = CursorShape::Arrow;
    std::vector<WindowId> m_windows;  // in order of creation
    std::vector<WindowId> m_tooltips; // of those, the ones that never take the focus
    // The hidden windows, each with the state to show it in (SdlWindowState.cpp).
    std::map<WindowId, WindowShowState> m_hidden;
    // Per button (MouseButtonId): the window its press went to, until the release.
    std::array<WindowId, 3> m_pressedIn{};
    // SDL_BUTTON masks of releases SDL missed and was given back (see RestoreLostReleases):
    // held for SDL until it reads them, up for the layers above at once.
    uint32_t m_restoredReleases = 0;
    PresentTrace m_trace;          // KT_TRACE=1: start-up and input-to-screen times on stderr
    std::unique_ptr<SdlX11> m_x11; // on X11 only; closed before SDL_Quit
    std::optional<CaretBlinkSettings> m_caretBlink; // read from the desktop on first use
    int m_pixelsPerInch = 0;                        // asked of the display on first use
};

// The virtual-key code of an SDL key code, or 0 for keys the toolkit does not know.
// `numLock`: whether NumLock is on, which makes the keypad's keys digits instead of arrows.
uint16_t SdlKeyToVirtualKey(int32_t sdlKey, bool numLock);

} // namespace kt
