#include "kt/platform/sdl/SdlPlatform.h"
#include "kt/platform/ClipRects.h"
#include "kt/platform/sdl/SdlScreen.h"
#include "kt/platform/sdl/SdlX11.h"
#include "kt/platform/sdl/X11ConnectionGuard.h"
#include "kt/platform/sdl/X11LostRelease.h"
#include "kt/platform/xshared/XScreenText.h"

#include "kt/platform/sdl/SdlApi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kt {

namespace {

SDL_Window* WindowOf(WindowId id) {
    return SDL_GetWindowFromID(id);
}

uint16_t KeyModifiers(uint16_t mod) {
    uint16_t bits = 0;
    if (mod & KMOD_SHIFT)
        bits |= kModShift;
    if (mod & KMOD_ALT)
        bits |= kModAlt;
    if (mod & KMOD_CTRL)
        bits |= kModCtrl;
    return bits;
}

uint16_t ButtonModifiers(uint32_t state) {
    uint16_t bits = 0;
    if (state & SDL_BUTTON_LMASK)
        bits |= kModLeft;
    if (state & SDL_BUTTON_RMASK)
        bits |= kModRight;
    if (state & SDL_BUTTON_MMASK)
        bits |= kModMiddle;
    return bits;
}

bool ButtonId(uint8_t sdlButton, MouseButtonId& id) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        id = MouseButtonId::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        id = MouseButtonId::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        id = MouseButtonId::Middle;
        return true;
    default:
        return false;
    }
}

// Whether the 24-bit back buffer converts to the pixels of the display's windows: SDL knows
// no format for palette screens (8 bits) and some deep ones.
bool CanDrawOn(int display) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0 || SDL_ISPIXELFORMAT_INDEXED(mode.format))
        return false;
    const uint8_t from[3] = {0x40, 0x80, 0xC0};
    uint8_t to[16] = {};
    return SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_BGR24, from, 3, mode.format, to, 16) == 0;
}

std::string DescribeScreen() {
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(0, &mode);
    return std::to_string(SDL_BITSPERPIXEL(mode.format)) + " bits per pixel (" +
           SDL_GetPixelFormatName(mode.format) + ")";
}

} // namespace

std::unique_ptr<Platform> SdlPlatform::Open() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
        throw ENoDisplay("no display: set DISPLAY or run with KT_PLATFORM=headless");
    if (std::string error; !sdlapi::Load(error))
        throw ENoDisplay("cannot load SDL for the sdl platform: " + error);
    const bool x11 = display && *display;
    // On X11, window surfaces only: no GL context, no texture framebuffer behind our back. SDL's
    // Wayland driver has no window surface of its own and gives none without its texture
    // framebuffer, so there SDL chooses.
    if (x11)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A closed last window is a close request like any other, not a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Left to choose, SDL falls back from a display that does not answer to a driver that shows
    // nothing, and the program runs unseen. SDL_VIDEODRIVER, when set, still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw ENoDisplay(std::string("no display: ") + SDL_GetError() +
                         ": set DISPLAY or run with KT_PLATFORM=headless");
    std::unique_ptr<SdlX11> companion = SdlX11::Open();
    if (!CanDrawOn(0)) {
        const std::string screen = companion ? companion->DescribeScreen() : DescribeScreen();
        companion.reset();
        SDL_Quit();
        throw ENoDisplay(CannotDrawMessage(screen));
    }
    GuardX11Connection();
    return std::unique_ptr<Platform>(new SdlPlatform(std::move(companion)));
}

SdlPlatform::SdlPlatform(std::unique_ptr<SdlX11> x11) : m_x11(std::move(x11)) {
    m_wakeEvent = SDL_RegisterEvents(1);
    // Text input is on by default in SDL; only an edit box with the focus wants it.
    SDL_StopTextInput();
    SDL_AddEventWatch(WatchMouse, this);
}

// Runs while SDL reads X events, before it reads the next: a release put back now comes before
// a press that SDL, believing the button still held, would drop.
int SdlPlatform::WatchMouse(void* self, SDL_Event* e) {
    auto* platform = static_cast<SdlPlatform*>(self);
    if (e->type == SDL_MOUSEMOTION)
        platform->m_restoredReleases |=
            RestoreLostReleases(WindowOf(e->motion.windowID), e->motion.state);
    else if (e->type == SDL_MOUSEBUTTONDOWN)
        platform->m_restoredReleases |=
            RestoreLostReleases(WindowOf(e->button.windowID), SDL_GetMouseState(nullptr, nullptr) &
                                                                  ~SDL_BUTTON(e->button.button));
    return 1;
}

SdlPlatform::~SdlPlatform() {
    SDL_DelEventWatch(WatchMouse, this);
    m_x11.reset();
    for (SDL_Cursor* c : m_cursors)
        if (c)
            SDL_FreeCursor(c);
    SDL_Quit();
}

WindowId SdlPlatform::CreateWindow(const WindowSpec& spec) {
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (spec.Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (!spec.Decorated)
        flags |= SDL_WINDOW_BORDERLESS;
    if (spec.Role == WindowRole::Tool)
        flags |= SDL_WINDOW_UTILITY;
    const bool tooltip = spec.Kind == WindowKind::Tooltip;
    if (tooltip)
        flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR;
    SDL_Window* w =
        SDL_CreateWindow(spec.Title.c_str(), spec.Left, spec.Top, std::max(spec.ClientWidth, 1),
                         std::max(spec.ClientHeight, 1), flags);
    if (!w)
        throw EOutOfResources(std::string("Cannot create a window: ") + SDL_GetError());
    if (m_x11)
        m_x11->SetStyleHints(w, spec);
    m_windows.push_back(SDL_GetWindowID(w));
    if (tooltip)
        m_tooltips.push_back(m_windows.back());
    m_hidden[m_windows.back()] = spec.State;
    return m_windows.back();
}

void SdlPlatform::DestroyWindow(WindowId window) {
    std::erase(m_windows, window);
    std::erase(m_tooltips, window);
    m_hidden.erase(window);
    if (SDL_Window* w = WindowOf(window))
        SDL_DestroyWindow(w);
}

void SdlPlatform::ShowWindow(WindowId window, bool visible) {
    SDL_Window* w = WindowOf(window);
    if (!w)
        return;
    if (m_x11 && IsTooltip(window)) {
        m_x11->ShowWithoutFocus(w, visible);
        return;
    }
    if (visible) {
        Show(window, w);
    } else if (!m_hidden.contains(window)) {
        const uint32_t flags = SDL_GetWindowFlags(w);
        m_hidden[window] = flags & SDL_WINDOW_MINIMIZED   ? WindowShowState::Minimized
                           : flags & SDL_WINDOW_MAXIMIZED ? WindowShowState::Maximized
                                                          : WindowShowState::Normal;
        SDL_HideWindow(w);
    }
}

void SdlPlatform::SetWindowTitle(WindowId window, const std::string& title) {
    if (SDL_Window* w = WindowOf(window))
        SDL_SetWindowTitle(w, title.c_str());
}

void SdlPlatform::SetClientSize(WindowId window, int width, int height) {
    if (SDL_Window* w = WindowOf(window))
        SDL_SetWindowSize(w, std::max(width, 1), std::max(height, 1));
}

PlatformRect SdlPlatform::ClientBounds(WindowId window) {
    PlatformRect r;
    if (SDL_Window* w = WindowOf(window)) {
        SDL_GetWindowPosition(w, &r.X, &r.Y);
        SDL_GetWindowSize(w, &r.W, &r.H);
    }
    return r;
}

void SdlPlatform::SetWindowIcon(WindowId window, std::span<const IconImageView> images) {
    SDL_Window* w = WindowOf(window);
    if (!w || images.empty())
        return;
    if (m_x11) {
        m_x11->SetIcon(w, images);
        return;
    }
    // SDL takes one image: the largest, which the desktop scales to the sizes it shows.
    const IconImageView* largest = &images[0];
    for (const IconImageView& image : images)
        if (image.Width * image.Height > largest->Width * largest->Height)
            largest = &image;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(largest->Pixels), largest->Width, largest->Height, 32,
        largest->Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(w, surface);
    SDL_FreeSurface(surface);
}

void SdlPlatform::Present(WindowId window, const PixelView& pixels,
                          std::span<const PlatformRect> rects) {
    SDL_Window* w = WindowOf(window);
    SDL_Surface* surface = w ? SDL_GetWindowSurface(w) : nullptr;
    if (!surface)
        return;
    const int width = std::min(pixels.Width, surface->w);
    const int height = std::min(pixels.Height, surface->h);
    // A surface that SDL made anew after a change of size holds nothing yet: it gets everything.
    const PlatformRect all{0, 0, width, height};
    if (surface->userdata != this) {
        surface->userdata = this;
        rects = {&all, 1};
    }
    const std::vector<PlatformRect> shown = ClipRects(rects, width, height);
    if (shown.empty())
        return;
    std::vector<SDL_Rect> updates;
    updates.reserve(shown.size());
    const int bpp = surface->format->BytesPerPixel;
    for (const PlatformRect& r : shown) {
        const uint8_t* src = pixels.Data + size_t(r.Y) * pixels.Stride + size_t(r.X) * 3;
        uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + size_t(r.Y) * surface->pitch +
                       size_t(r.X) * bpp;
        SDL_ConvertPixels(r.W, r.H, SDL_PIXELFORMAT_BGR24, src, pixels.Stride,
                          surface->format->format, dst, surface->pitch);
        updates.push_back({r.X, r.Y, r.W, r.H});
    }
    SDL_UpdateWindowSurfaceRects(w, updates.data(), int(updates.size()));
    if (m_trace.Enabled())
        m_trace.Presented(shown);
}

bool SdlPlatform::Translate(const SDL_Event& e, PlatformEvent& out) {
    out = PlatformEvent{};
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        out.Kind = EventKind::MouseMove;
        out.Window = e.motion.windowID;
        out.X = e.motion.x;
        out.Y = e.motion.y;
        out.Modifiers =
            KeyModifiers(SDL_GetModState()) | ButtonModifiers(e.motion.state & ~m_restoredReleases);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(e, out);
    case SDL_MOUSEWHEEL: {
        // Fractions of a notch from high-resolution wheels and touchpads stay as finer units.
        // A flipped (natural) direction is the user's choice and stays so.
        const float dy = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : float(e.wheel.y);
        const float dx = e.wheel.preciseX != 0.0f ? e.wheel.preciseX : float(e.wheel.x);
        // One event a scroll: a diagonal touchpad stroke goes along its larger part.
        const bool vertical = std::abs(dy) >= std::abs(dx);
        const float notches = std::clamp((vertical ? dy : dx), -1000.0f, 1000.0f);
        out.WheelDelta = int(std::lround(notches * kWheelDelta));
        if (out.WheelDelta == 0)
            return false;
        out.Kind = vertical ? EventKind::MouseWheel : EventKind::MouseHWheel;
        out.Window = e.wheel.windowID;
        const uint32_t held = SDL_GetMouseState(&out.X, &out.Y);
        out.Modifiers =
            KeyModifiers(SDL_GetModState()) | ButtonModifiers(held & ~m_restoredReleases);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.Key = SdlKeyToVirtualKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_NUM) != 0);
        if (!out.Key)
            return false;
        out.Kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
        out.Window = e.key.windowID;
        out.Modifiers = KeyModifiers(e.key.keysym.mod);
        out.Repeat = e.key.repeat != 0;
        return true;
    case SDL_TEXTINPUT:
        out.Kind = EventKind::TextInput;
        out.Window = e.text.windowID;
        out.Text = e.text.text;
        return true;
    case SDL_WINDOWEVENT:
        out.Window = e.window.windowID;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.Kind = EventKind::CloseRequest;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            out.Kind = EventKind::Exposed;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
            out.Kind =
                e.window.event == SDL_WINDOWEVENT_MOVED ? EventKind::Moved : EventKind::Resized;
            out.X = e.window.data1;
            out.Y = e.window.data2;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.Kind = EventKind::Minimized;
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
            out.Kind = EventKind::Maximized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.Kind = EventKind::Restored;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.Kind = EventKind::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.Kind = EventKind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            out.Kind = EventKind::MouseLeave;
            return true;
        default:
            return false;
        }
    case SDL_QUIT:
        // Only SIGINT or SIGTERM get here (see Open): ask the first window to close, as its close
        // button would, so the program ends through its usual path.
        if (m_windows.empty())
            return false;
        out.Kind = EventKind::CloseRequest;
        out.Window = m_windows.front();
        return true;
    default:
        if (e.type == m_wakeEvent) {
            out.Kind = EventKind::Wake;
            return true;
        }
        return false;
    }
}

Platform::WaitResult SdlPlatform::WaitEvent(PlatformEvent& event, TimePoint deadline) {
    SDL_Event e;
    for (;;) {
        // On X11 our own connection is waited on beside SDL's.
        if (m_x11 && !m_windows.empty()) {
            if (PollEvent(event))
                return WaitResult::Event;
            if (deadline != kNoDeadline && Clock::now() >= deadline)
                return WaitResult::Timeout;
            if (m_x11->Wait(WindowOf(m_windows.front()), deadline))
                continue;
        }
        int got;
        if (deadline == kNoDeadline) {
            got = SDL_WaitEvent(&e);
            if (!got)
                return WaitResult::Dry;
        } else {
            const auto left = deadline - Clock::now();
            if (left <= Clock::duration::zero())
                return PollEvent(event) ? WaitResult::Event : WaitResult::Timeout;
            // Round up: waking a millisecond early would only find the timer not yet due.
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            got = SDL_WaitEventTimeout(&e, int(std::min<int64_t>(ms, 1 << 30)));
            if (!got)
                continue; // timed out, or an error: the deadline decides
        }
        if (Translate(e, event)) {
            NoteInput(event);
            return WaitResult::Event;
        }
    }
}

bool SdlPlatform::PollEvent(PlatformEvent& event) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (Translate(e, event)) {
            NoteInput(event);
            return true;
        }
    return false;
}

bool SdlPlatform::TranslateButton(const SDL_Event& e, PlatformEvent& out) {
    if (!ButtonId(e.button.button, out.Button))
        return false;
    const uint32_t mask = SDL_BUTTON(e.button.button);
    WindowId& pressedIn = m_pressedIn[size_t(out.Button)];
    out.Window = e.button.windowID;
    out.X = e.button.x;
    out.Y = e.button.y;
    uint32_t held = SDL_GetMouseState(nullptr, nullptr);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        out.Kind = EventKind::MouseDown;
        held &= ~m_restoredReleases;
        pressedIn = out.Window;
    } else {
        // Put back only to set SDL's state right: the layers above saw the button up already.
        if (m_restoredReleases & mask) {
            m_restoredReleases &= ~mask;
            pressedIn = kNoWindow;
            return false;
        }
        out.Kind = EventKind::MouseUp;
        // When the pointer left the window before the release, SDL addresses the release to
        // no window; it belongs to the window that got the press.
        const WindowId pressWindow = std::exchange(pressedIn, kNoWindow);
        if (out.Window == kNoWindow) {
            SDL_Window* w = WindowOf(pressWindow);
            if (!w)
                return false;
            int wx = 0, wy = 0;
            SDL_GetWindowPosition(w, &wx, &wy);
            SDL_GetGlobalMouseState(&out.X, &out.Y);
            out.X -= wx;
            out.Y -= wy;
            out.Window = pressWindow;
        }
    }
    out.Modifiers = KeyModifiers(SDL_GetModState()) | ButtonModifiers(held);
    if (out.Kind == EventKind::MouseDown && e.button.clicks >= 2)
        out.Modifiers |= kModDouble;
    return true;
}

void SdlPlatform::NoteInput(const PlatformEvent& event) {
    if (IsUserInput(event.Kind))
        m_trace.InputArrived();
}

CaretBlinkSettings SdlPlatform::CaretBlink() {
    if (m_caretBlink)
        return *m_caretBlink;
    m_caretBlink = m_x11 ? m_x11->CaretBlink() : CaretBlinkSettings{};
    return *m_caretBlink;
}

void SdlPlatform::Wake() {
    SDL_Event e{};
    e.type = m_wakeEvent;
    SDL_PushEvent(&e);
}

void SdlPlatform::StartTextInput(WindowId) {
    SDL_StartTextInput();
}

void SdlPlatform::StopTextInput(WindowId) {
    SDL_StopTextInput();
}

void SdlPlatform::SetCursor(CursorShape shape) {
    if (shape == m_cursor)
        return;
    m_cursor = shape;
    static constexpr SDL_SystemCursor kSystem[] = {
        SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_CROSSHAIR,
        SDL_SYSTEM_CURSOR_HAND,   SDL_SYSTEM_CURSOR_WAIT,  SDL_SYSTEM_CURSOR_NO,
        SDL_SYSTEM_CURSOR_SIZEALL};
    const size_t index = size_t(shape);
    if (!m_cursors[index])
        m_cursors[index] = SDL_CreateSystemCursor(kSystem[index]);
    if (m_cursors[index])
        SDL_SetCursor(m_cursors[index]);
}

bool SdlPlatform::IsTooltip(WindowId window) const {
    return std::find(m_tooltips.begin(), m_tooltips.end(), window) != m_tooltips.end();
}

// SDL 2.26 reads a large X11 selection (sent in pieces) as empty, serves its own in one piece
// only, knows no Latin-1, and spins for a second on an owner that does not answer.
std::string SdlPlatform::ClipboardText() {
    if (m_x11)
        return m_x11->ClipboardText();
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void SdlPlatform::SetClipboardText(const std::string& text) {
    if (m_x11)
        m_x11->SetClipboardText(text);
    else
        SDL_SetClipboardText(text.c_str());
}

void SdlPlatform::ShowMessage(WindowId owner, const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), WindowOf(owner));
}

int SdlPlatform::PixelsPerInch() {
    if (m_pixelsPerInch == 0)
        m_pixelsPerInch = m_x11 ? m_x11->PixelsPerInch() : SdlScreenPixelsPerInch();
    return m_pixelsPerInch;
}

} // namespace kt
