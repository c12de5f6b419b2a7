#pragma once
// The frame we draw around a toplevel where the compositor draws none: four subsurfaces below
// the window's surface (the caption with the top border, the left, the right and the bottom
// border), each in wl_shm buffers of its own, so that nothing of the frame's size is held for
// the client area they surround. The window's surface and its client coordinates stay as they
// are; the window geometry the compositor is told takes in the frame. Made only for such a
// compositor.
#include "kt/graphics/Bitmap.h"
#include "kt/platform/wayland/WlFrame.h"
#include "kt/platform/wayland/WlFramePainter.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    // Whether `surface` is one of the frame's; where a point of it (logical pixels) is on the
    // frame.
    bool Owns(wl_surface* surface) const;
    void ToFrame(wl_surface* surface, double& x, double& y) const;
    std::vector<wl_surface*> Surfaces() const;
    const WlFrameLayout& Layout() const { return m_layout; }
    WlFrameControl& Control() { return m_control; }

    // Draws the frame for the window as it is now and tells `xdg` its geometry; only what
    // changed is drawn again. The geometry and the frame's place come into force with the
    // window's next commit: true when they changed.
    bool Show(xdg_surface* xdg, const WlFrameLayout& layout, const std::string& title, bool active);
    // The pointer's buttons changed how the buttons look.
    void Redraw();

private:
    struct Piece {
        WlDecoration* Owner = nullptr;
        wl_surface* Surface = nullptr;
        wl_subsurface* Subsurface = nullptr;
        wp_viewport* Viewport = nullptr;
        std::unique_ptr<WlBuffers> Buffers;
        wl_callback* Frame = nullptr;
        PlatformRect Logical{}; // on the frame; empty while it has no size (maximised)
        bool Attached = false;
        int ViewportWidth = 0; // last set
        int ViewportHeight = 0;
        ~Piece();
    };
    static void FrameDone(void* data, wl_callback* callback, uint32_t time);
    // Draws `damage` (device pixels of the whole frame) into the pieces it falls on.
    void Paint(const std::vector<PlatformRect>& damage);
    void Commit(Piece& piece);
    void Place(Piece& piece, const PlatformRect& logical);

    WlConnection& m_connection;
    std::array<std::unique_ptr<Piece>, 4> m_pieces; // top, left, right, bottom
    TBitmap m_picture;                              // one piece's, while it is drawn
    WlFrameControl m_control;
    WlFrameLayout m_layout{0, false, false, 1, 1, 1};
    bool m_shown = false;
    std::string m_title;
    WlFrameLook m_look;
    std::optional<PlatformRect> m_geometry; // last told
};

} // namespace kt
