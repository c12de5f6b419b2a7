#include "kt/platform/wayland/WlCursors.h"

#include "kt/platform/LateLibrary.h"

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// clang-format off
#define KT_LATE_WAYLAND_CURSOR(X) \
    X(wl_cursor_image_get_buffer) \
    X(wl_cursor_theme_destroy) \
    X(wl_cursor_theme_get_cursor) \
    X(wl_cursor_theme_load)
// clang-format on

namespace kt {

namespace {

struct WaylandCursorApi {
    KT_LATE_WAYLAND_CURSOR(KT_LATE_MEMBER)
};
KT_LATE_LOADER(WaylandCursorApi, CursorApi, "libwayland-cursor.so.0", KT_LATE_WAYLAND_CURSOR)

// The names themes give the shapes (those of X11's cursor font first, which every theme has).
const char* ShapeName(CursorShape shape) {
    switch (shape) {
    case CursorShape::Arrow:
        return "left_ptr";
    case CursorShape::IBeam:
        return "xterm";
    case CursorShape::Cross:
        return "crosshair";
    case CursorShape::Hand:
        return "hand2";
    case CursorShape::Wait:
        return "watch";
    case CursorShape::No:
        return "crossed_circle";
    case CursorShape::SizeAll:
        return "fleur";
    }
    return "left_ptr";
}

int CursorSize() {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int n = size ? std::atoi(size) : 0;
    return n > 0 && n <= 256 ? n : 24;
}

} // namespace

WlCursors::WlCursors(wl_compositor* compositor, wl_shm* shm, double scale)
    : m_compositor(compositor), m_shm(shm), m_scale(std::max(1, int(std::ceil(scale)))) {}

WlCursors::~WlCursors() {
    if (m_surface)
        wl_surface_destroy(m_surface);
    if (m_theme)
        CursorApi().wl_cursor_theme_destroy(m_theme);
}

void WlCursors::Show(wl_pointer* pointer, uint32_t serial, CursorShape shape) {
    if (!m_tried) {
        m_tried = true;
        try {
            m_theme = CursorApi().wl_cursor_theme_load(std::getenv("XCURSOR_THEME"),
                                                       CursorSize() * m_scale, m_shm);
        } catch (const Exception& e) {
            // Without the library the compositor's cursor stays: worth a line, not an end.
            std::fprintf(stderr, "%s\n", e.Message().c_str());
        }
        if (m_theme)
            m_surface = wl_compositor_create_surface(m_compositor);
    }
    if (!m_theme)
        return;
    wl_cursor* cursor = CursorApi().wl_cursor_theme_get_cursor(m_theme, ShapeName(shape));
    if (!cursor && shape != CursorShape::Arrow)
        cursor = CursorApi().wl_cursor_theme_get_cursor(m_theme, ShapeName(CursorShape::Arrow));
    if (!cursor || cursor->image_count == 0)
        return;
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = CursorApi().wl_cursor_image_get_buffer(image);
    if (!buffer)
        return;
    wl_surface_set_buffer_scale(m_surface, m_scale);
    wl_surface_attach(m_surface, buffer, 0, 0);
    wl_surface_damage(m_surface, 0, 0, int32_t(image->width), int32_t(image->height));
    wl_surface_commit(m_surface);
    wl_pointer_set_cursor(pointer, serial, m_surface, int32_t(image->hotspot_x) / m_scale,
                          int32_t(image->hotspot_y) / m_scale);
}

} // namespace kt
