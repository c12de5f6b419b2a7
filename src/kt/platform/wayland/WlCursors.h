#pragma once
// The pointer's shapes over our windows, from the desktop's cursor theme (XCURSOR_THEME,
// XCURSOR_SIZE) through libwayland-cursor, which is loaded when the pointer first enters.
#include "kt/platform/Platform.h"

#include <array>

struct wl_compositor;
struct wl_cursor_theme;
struct wl_pointer;
struct wl_shm;
struct wl_surface;

namespace kt {

class WlCursors {
public:
    // `scale`: device pixels per logical pixel, for a cursor as sharp as the windows.
    WlCursors(wl_compositor* compositor, wl_shm* shm, double scale);
    ~WlCursors();
    WlCursors(const WlCursors&) = delete;
    WlCursors& operator=(const WlCursors&) = delete;

    // Shows `shape` as the cursor of `pointer`, which entered with `serial`. A theme that lacks
    // the shape leaves the cursor as it is.
    void Show(wl_pointer* pointer, uint32_t serial, CursorShape shape);

private:
    wl_compositor* m_compositor;
    wl_shm* m_shm;
    int m_scale = 1; // the theme's images are of whole scales
    wl_cursor_theme* m_theme = nullptr;
    wl_surface* m_surface = nullptr;
    bool m_tried = false;
};

} // namespace kt
