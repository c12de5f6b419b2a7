/*
 * Draws a window frame of our own as four surfaces around the window: the caption on top, then
 * left, right and bottom borders. Show places the pieces and Redraw reacts to the buttons' hover
 * and press state; both hand damaged areas to Paint, which renders each touched piece into its
 * WlBuffers. Commit sends a piece's buffer and asks for a frame callback. While that is
 * outstanding, new drawing waits in the buffers until FrameDone commits it, so a piece commits at
 * most once per callback.
 */
#include "kt/platform/wayland/WlDecoration.h"

#include "kt/platform/wayland/WlBuffers.h"
#include "kt/platform/wayland/WlConnection.h"

#include "kt/platform/wayland/WlClient.h"

#include "viewporter-client.h"
#include "xdg-shell-client.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kt {

namespace {

// Rectangles that merely touch do not intersect, and `out` is then left alone. {0, 0, 100, 30} and
// {90, 20, 40, 40} give {90, 20, 10, 10}.
bool Intersect(const PlatformRect& a, const PlatformRect& b, PlatformRect& out) {
    const int x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
    const int x1 = std::min(a.X + a.W, b.X + b.W), y1 = std::min(a.Y + a.H, b.Y + b.H);
    if (x1 <= x0 || y1 <= y0)
        return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

} // namespace

bool WlOwnFramePreferred() {
    // Read once and kept, so a later change of the environment has no effect.
    static const bool preferred = [] {
        const char* v = std::getenv("KT_WAYLAND_FRAME");
        return v && std::strcmp(v, "client") == 0;
    }();
    return preferred;
}

// The callback holds this piece's address, so it must go too, or a late event would reach freed
// memory. The surface goes last because the other objects were made for it.
WlDecoration::Piece::~Piece() {
    if (Frame)
        wl_callback_destroy(Frame);
    if (Viewport)
        wp_viewport_destroy(Viewport);
    if (Subsurface)
        wl_subsurface_destroy(Subsurface);
    Buffers.reset();
    wl_surface_destroy(Surface);
}

WlDecoration::WlDecoration(WlConnection& connection, wl_surface* window, double scale,
                           bool viewport)
    : m_connection(connection) {
    wl_subcompositor* sub = connection.Subcompositor();
    for (auto& p : m_pieces) {
        p = std::make_unique<Piece>();
        p->Owner = this;
        p->Surface = wl_compositor_create_surface(connection.Compositor());
        if (sub) {
            p->Subsurface = wl_subcompositor_get_subsurface(sub, p->Surface, window);
            // Below the window; drawn when the frame changes, not only when the window commits.
            wl_subsurface_place_below(p->Subsurface, window);
            wl_subsurface_set_desync(p->Subsurface);
        }
        // With a viewport, Commit sets the logical size, which allows fractional scales; a buffer
        // scale can only be whole.
        if (scale != 1) {
            if (viewport && connection.Viewporter())
                p->Viewport = wp_viewporter_get_viewport(connection.Viewporter(), p->Surface);
            else
                wl_surface_set_buffer_scale(p->Surface, int(scale));
        }
        p->Buffers = std::make_unique<WlBuffers>(connection.Shm());
    }
}

WlDecoration::~WlDecoration() = default;

bool WlDecoration::Owns(wl_surface* surface) const {
    return std::any_of(m_pieces.begin(), m_pieces.end(),
                       [surface](const auto& p) { return p->Surface == surface; });
}

// Turns a point on a piece into frame coordinates. In a frame 800 wide with a border of 4 and a
// top of 30, the right piece lies at 796, 30, so 2, 10 on it becomes 798, 40. Other surfaces leave
// x and y unchanged.
void WlDecoration::ToFrame(wl_surface* surface, double& x, double& y) const {
    for (const auto& p : m_pieces)
        if (p->Surface == surface) {
            x += p->Logical.X;
            y += p->Logical.Y;
        }
}

std::vector<wl_surface*> WlDecoration::Surfaces() const {
    std::vector<wl_surface*> out;
    for (const auto& p : m_pieces)
        out.push_back(p->Surface);
    return out;
}

void WlDecoration::Place(Piece& p, const PlatformRect& logical) {
    if (logical == p.Logical)
        return;
    p.Logical = logical;
    // Subsurface positions count from the window's own corner, which lies Border and Top inside
    // the frame: the caption at 0, 0 goes to -4, -30 with a border of 4 and a top of 30. It takes
    // effect when the window's surface is next committed.
    if (p.Subsurface)
        wl_subsurface_set_position(p.Subsurface, logical.X - m_layout.Border(),
                                   logical.Y - m_layout.Top());
    if (logical.W <= 0 || logical.H <= 0) {
        // A side the frame has none of now: shown no more, made anew when it comes back.
        if (p.Attached) {
            wl_surface_attach(p.Surface, nullptr, 0, 0);
            wl_surface_commit(p.Surface);
            p.Attached = false;
        }
        p.Buffers = std::make_unique<WlBuffers>(m_connection.Shm());
    }
}

// Returns whether the window geometry changed. That is applied by the window's next commit, which
// is not made here. A new layout repaints everything, a new title or active state only the
// caption.
bool WlDecoration::Show(xdg_surface* xdg, const WlFrameLayout& layout, const std::string& title,
                        bool active) {
    const bool all = !m_shown || !(layout == m_layout);
    const bool caption = title != m_title || active != m_look.Active;
    if (!all && !caption)
        return false;
    m_shown = true;
    m_layout = layout;
    m_title = title;
    m_look.Active = active;
    m_look.Hover = m_control.Hover();
    m_look.Pressed = m_control.Pressed();
    const int w = layout.Width(), b = layout.Border(), top = layout.Top();
    const int h = layout.ClientHeight();
    Place(*m_pieces[0], {0, 0, w, top});
    Place(*m_pieces[1], {0, top, b, h});
    Place(*m_pieces[2], {w - b, top, b, h});
    Place(*m_pieces[3], {0, top + h, w, b});
    // In window coordinates, so the frame starts at negative ones; this makes the compositor count
    // the frame as part of the window.
    const PlatformRect geometry{-b, -top, w, layout.Height()};
    const bool moved = geometry != m_geometry;
    if (moved) {
        xdg_surface_set_window_geometry(xdg, geometry.X, geometry.Y, geometry.W, geometry.H);
        m_geometry = geometry;
    }
    if (all)
        Paint({{0, 0, layout.DeviceWidth(), layout.DeviceHeight()}});
    else
        Paint({layout.Device(layout.CaptionRect())});
    return moved;
}

void WlDecoration::Redraw() {
    if (m_control.Hover() == m_look.Hover && m_control.Pressed() == m_look.Pressed)
        return;
    m_look.Hover = m_control.Hover();
    m_look.Pressed = m_control.Pressed();
    if (!m_shown)
        return;
    std::vector<PlatformRect> buttons;
    // A button the layout does not have comes with no width and is left out.
    for (FramePart b : {FramePart::Close, FramePart::Maximize, FramePart::Minimize})
        if (const PlatformRect r = m_layout.ButtonRect(b); r.W > 0)
            buttons.push_back(m_layout.Device(r));
    Paint(buttons);
}

// `damage` is in device pixels of the whole frame and is cut to each piece. With the caption at
// {0, 0, 800, 30}, a damage of {700, 0, 100, 40} becomes {700, 0, 100, 30} there, and the rest
// falls to the pieces below.
void WlDecoration::Paint(const std::vector<PlatformRect>& damage) {
    for (auto& p : m_pieces) {
        if (p->Logical.W <= 0 || p->Logical.H <= 0)
            continue;
        const PlatformRect area = m_layout.Device(p->Logical);
        std::vector<PlatformRect> rects; // in the piece's pixels
        for (const PlatformRect& d : damage)
            if (PlatformRect r; Intersect(d, area, r))
                rects.push_back({r.X - area.X, r.Y - area.Y, r.W, r.H});
        if (rects.empty())
            continue;
        PaintFrame(m_picture, m_layout, m_title, m_look, area);
        const TPixelSurface s = m_picture.Surface();
        const PixelView pixels{s.Bits, int(s.Stride), s.Width, s.Height};
        // With a callback outstanding the drawing is left in the buffers for FrameDone.
        if (pixels.Data && p->Buffers->Draw(pixels, rects) && !p->Frame)
            Commit(*p);
    }
    // The picture of a piece is not kept between changes, which are few.
    m_picture.SetSize(0, 0);
}

void WlDecoration::FrameDone(void* data, wl_callback* callback, uint32_t) {
    auto* p = static_cast<Piece*>(data);
    wl_callback_destroy(callback);
    // Cleared before Commit stores the next callback, and so that ~Piece does not destroy this one
    // a second time.
    p->Frame = nullptr;
    if (p->Buffers->Pending())
        p->Owner->Commit(*p);
}

void WlDecoration::Commit(Piece& p) {
    std::vector<PlatformRect> damage;
    wl_buffer* buffer = p.Buffers->Take(damage);
    // Without a buffer no callback is asked for either, so Frame stays null and the next Paint may
    // commit.
    if (!buffer)
        return;
    wl_surface_attach(p.Surface, buffer, 0, 0);
    p.Attached = true;
    if (p.Viewport && (p.Logical.W != p.ViewportWidth || p.Logical.H != p.ViewportHeight)) {
        wp_viewport_set_destination(p.Viewport, p.Logical.W, p.Logical.H);
        p.ViewportWidth = p.Logical.W;
        p.ViewportHeight = p.Logical.H;
    }
    // Buffer damage is in device pixels, as Paint recorded it, so it needs no conversion by the
    // scale.
    for (const PlatformRect& r : damage)
        wl_surface_damage_buffer(p.Surface, r.X, r.Y, r.W, r.H);
    static const wl_callback_listener listener = {FrameDone};
    // Must come before the commit, because a frame request belongs to the commit that follows it.
    p.Frame = wl_surface_frame(p.Surface);
    wl_callback_add_listener(p.Frame, &listener, &p);
    wl_surface_commit(p.Surface);
    // This may run from a callback at the end of Dispatch, where the requests would otherwise lie
    // queued until the next flush.
    m_connection.Flush();
}

} // namespace kt
