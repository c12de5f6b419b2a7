// The SDL platform's windows on the screen: where they are, their frame, and whether they are
// minimised or maximised.
#include "kt/platform/sdl/SdlPlatform.h"
#include "kt/platform/sdl/SdlX11.h"

#include "kt/platform/sdl/SdlApi.h"

#include <algorithm>

namespace kt {

// A window with an entry in m_hidden is not yet on the screen; the entry is removed here, so a
// second call finds none and merely raises the window.
void SdlPlatform::Show(WindowId window, SDL_Window* w) {
    auto it = m_hidden.find(window);
    if (it == m_hidden.end()) { // shown already
        SDL_RaiseWindow(w);
        return;
    }
    const WindowShowState state = it->second;
    m_hidden.erase(it);
    // With m_x11 the window goes straight to an icon and is never seen open. Elsewhere it has to
    // be shown first and is minimised right after.
    if (state == WindowShowState::Minimized && m_x11) {
        m_x11->MapIconic(w);
        return;
    }
    // Before the window is mapped, SDL only notes it, and the window manager maps it so.
    if (state == WindowShowState::Maximized)
        SDL_MaximizeWindow(w);
    SDL_ShowWindow(w);
    if (state == WindowShowState::Minimized) {
        SDL_MinimizeWindow(w);
        return;
    }
    // SetWindowState on a hidden window changes only the map, so SDL may still hold the maximised
    // flag from before the window was hidden.
    if (state == WindowShowState::Normal && (SDL_GetWindowFlags(w) & SDL_WINDOW_MAXIMIZED))
        SDL_RestoreWindow(w);
    SDL_RaiseWindow(w);
}

void SdlPlatform::SetWindowPosition(WindowId window, int left, int top) {
    if (SDL_Window* w = SDL_GetWindowFromID(window))
        SDL_SetWindowPosition(w, left, top);
}

void SdlPlatform::SetWindowStyle(WindowId window, const WindowSpec& spec) {
    SDL_Window* w = SDL_GetWindowFromID(window);
    if (!w)
        return;
    SDL_SetWindowResizable(w, spec.Resizable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowBordered(w, spec.Decorated ? SDL_TRUE : SDL_FALSE);
    // Comes after SDL's own calls, whose requests SetStyleHints waits for, so that ours are the
    // last word.
    if (m_x11)
        m_x11->SetStyleHints(w, spec);
}

void SdlPlatform::SetWindowState(WindowId window, WindowShowState state) {
    SDL_Window* w = SDL_GetWindowFromID(window);
    if (!w)
        return;
    // Nothing reaches SDL while the window is hidden; Show applies the last state stored.
    if (auto it = m_hidden.find(window); it != m_hidden.end()) {
        it->second = state;
        return;
    }
    switch (state) {
    case WindowShowState::Minimized:
        SDL_MinimizeWindow(w);
        break;
    case WindowShowState::Maximized:
        SDL_MaximizeWindow(w);
        break;
    case WindowShowState::Normal:
        SDL_RestoreWindow(w);
        break;
    }
}

PlatformRect SdlPlatform::ScreenBounds() {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(0, &r) != 0)
        return {};
    return {r.x, r.y, r.w, r.h};
}

PlatformRect SdlPlatform::DesktopBounds() {
    SDL_Rect all{};
    // SDL_UnionRect ignores an empty rectangle, so the zero start adds no area: screens of
    // 1920x1080 at 0,0 and 1280x1024 at 1920,0 give 3200x1080. A display that fails is skipped.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0)
            SDL_UnionRect(&all, &r, &all);
    }
    return {all.x, all.y, all.w, all.h};
}

} // namespace kt
