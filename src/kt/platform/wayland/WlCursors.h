#pragma once
// The pointer's shapes over our windows, from the desktop's cursor theme (XCURSOR_THEME,
// XCURSOR_SIZE): each shape read from its theme's file when first shown, into a wl_shm buffer
// of its own; the rest of the theme is never read.
#include "kt/platform/Platform.h"

#include <array>
#include <memory>

struct wl_buffer;
struct wl_compositor;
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

    // Shows `shape` as the cursor of `pointer`, which entered with `serial`. A shape the theme
    // lacks is shown as the arrow; without even that, the cursor stays as it is.
    void Show(wl_pointer* pointer, uint32_t serial, CursorShape shape);

private:
    struct Image {
        bool Tried = false;
        wl_buffer* Buffer = nullptr; // null: the theme has no such shape
        int Width = 0;
        int Height = 0;
        int HotX = 0;
        int HotY = 0;
    };
    const Image& Get(CursorShape shape);

    wl_compositor* m_compositor;
    wl_shm* m_shm;
    int m_scale = 1; // the theme's images are of whole scales
    wl_surface* m_surface = nullptr;
    std::array<Image, 7> m_images{}; // per CursorShape
};

} // namespace kt
