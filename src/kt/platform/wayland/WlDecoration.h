#pragma once
// The frame we draw around a toplevel where the compositor draws none: a subsurface below the
// window's surface, reaching past it by the frame's size on each side, in wl_shm buffers of
// its own. The window's surface and its client coordinates stay as they are; the window
// geometry the compositor is told takes in the frame. Made only for such a compositor.
#include "kt/graphics/Bitmap.h"
#include "kt/platform/wayland/WlFrame.h"
#include "kt/platform/wayland/WlFramePainter.h"

#include <memory>
#include <optional>
#include <string>

struct wl_callback;
struct wl_subsurface;
struct wl_surface;
struct wp_viewport;
struct xdg_surface;

namespace kt {

class WlBuffers;
class WlConnection;

// KT_WAYLAND_FRAME=client: the user would have our frames, also where the compositor offers
// its own (one that honours the wish answers client_side).
bool WlOwnFramePreferred();

class WlDecoration {
public:
    // `window` is the toplevel's surface; `scale` its device pixels per logical one, shown
    // through a viewport where `viewport` (else a buffer scale).
    WlDecoration(WlConnection& connection, wl_surface* window, double scale, bool viewport);
    ~WlDecoration();
    WlDecoration(const WlDecoration&) = delete;
    WlDecoration& operator=(const WlDecoration&) = delete;

    wl_surface* Surface() const { return m_surface; }
    const WlFrameLayout& Layout() const { return m_layout; }
    WlFrameControl& Control() { return m_control; }

    // Draws the frame for the window as it is now and tells `xdg` its geometry; only what
    // changed is drawn again. The geometry and the frame's place come into force with the
    // window's next commit: true when they changed.
    bool Show(xdg_surface* xdg, const WlFrameLayout& layout, const std::string& title, bool active);
    // The pointer's buttons changed how the buttons look.
    void Redraw();

private:
    static void FrameDone(void* data, wl_callback* callback, uint32_t time);
    void Paint(bool all, bool caption);
    void Commit();

    WlConnection& m_connection;
    double m_scale;
    wl_surface* m_surface = nullptr;
    wl_subsurface* m_subsurface = nullptr;
    wp_viewport* m_viewport = nullptr;
    std::unique_ptr<WlBuffers> m_buffers;
    wl_callback* m_frame = nullptr;
    TBitmap m_picture;
    WlFrameControl m_control;
    WlFrameLayout m_layout{0, false, false, 1, 1, 1};
    bool m_shown = false;
    std::string m_title;
    WlFrameLook m_look;
    std::optional<PlatformRect> m_geometry; // last told
    int m_logicalWidth = 0;                 // the viewport's, last set
    int m_logicalHeight = 0;
};

} // namespace kt
