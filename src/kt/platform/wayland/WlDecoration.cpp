#include "kt/platform/wayland/WlDecoration.h"

#include "kt/platform/wayland/WlBuffers.h"
#include "kt/platform/wayland/WlConnection.h"

#include "kt/platform/wayland/WlClient.h"

#include "viewporter-client.h"
#include "xdg-shell-client.h"

#include <cmath>
#include <vector>

namespace kt {

WlDecoration::WlDecoration(WlConnection& connection, wl_surface* window, double scale,
                           bool viewport)
    : m_connection(connection), m_scale(scale) {
    m_surface = wl_compositor_create_surface(connection.Compositor());
    if (wl_subcompositor* sub = connection.Subcompositor()) {
        m_subsurface = wl_subcompositor_get_subsurface(sub, m_surface, window);
        // Below the window, which covers the middle of it; drawn when it changes, not only
        // when the window commits.
        wl_subsurface_place_below(m_subsurface, window);
        wl_subsurface_set_desync(m_subsurface);
    }
    if (scale != 1) {
        if (viewport && connection.Viewporter())
            m_viewport = wp_viewporter_get_viewport(connection.Viewporter(), m_surface);
        else
            wl_surface_set_buffer_scale(m_surface, int(scale));
    }
    m_buffers = std::make_unique<WlBuffers>(connection.Shm());
}

WlDecoration::~WlDecoration() {
    if (m_frame)
        wl_callback_destroy(m_frame);
    if (m_viewport)
        wp_viewport_destroy(m_viewport);
    if (m_subsurface)
        wl_subsurface_destroy(m_subsurface);
    m_buffers.reset();
    wl_surface_destroy(m_surface);
}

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
    const PlatformRect geometry{-layout.Border(), -layout.Top(), layout.Width(), layout.Height()};
    const bool moved = geometry != m_geometry;
    if (moved) {
        if (m_subsurface)
            wl_subsurface_set_position(m_subsurface, geometry.X, geometry.Y);
        xdg_surface_set_window_geometry(xdg, geometry.X, geometry.Y, geometry.W, geometry.H);
        m_geometry = geometry;
    }
    Paint(all, true);
    return moved;
}

void WlDecoration::Redraw() {
    if (m_control.Hover() == m_look.Hover && m_control.Pressed() == m_look.Pressed)
        return;
    m_look.Hover = m_control.Hover();
    m_look.Pressed = m_control.Pressed();
    if (m_shown)
        Paint(false, false);
}

void WlDecoration::Paint(bool all, bool caption) {
    PaintFrame(m_picture, m_layout, m_title, m_look);
    std::vector<PlatformRect> damage;
    if (all)
        damage.push_back({0, 0, m_picture.Width(), m_picture.Height()});
    else if (caption)
        damage.push_back(m_layout.Device(m_layout.CaptionRect()));
    else
        for (FramePart b : {FramePart::Close, FramePart::Maximize, FramePart::Minimize})
            if (const PlatformRect r = m_layout.ButtonRect(b); r.W > 0)
                damage.push_back(m_layout.Device(r));
    const TPixelSurface s = m_picture.Surface();
    const PixelView pixels{s.Bits, int(s.Stride), s.Width, s.Height};
    if (pixels.Data && m_buffers->Draw(pixels, damage) && !m_frame)
        Commit();
}

void WlDecoration::FrameDone(void* data, wl_callback* callback, uint32_t) {
    auto* d = static_cast<WlDecoration*>(data);
    wl_callback_destroy(callback);
    d->m_frame = nullptr;
    if (d->m_buffers->Pending())
        d->Commit();
}

void WlDecoration::Commit() {
    std::vector<PlatformRect> damage;
    wl_buffer* buffer = m_buffers->Take(damage);
    if (!buffer)
        return;
    wl_surface_attach(m_surface, buffer, 0, 0);
    if (m_viewport &&
        (m_layout.Width() != m_logicalWidth || m_layout.Height() != m_logicalHeight)) {
        wp_viewport_set_destination(m_viewport, m_layout.Width(), m_layout.Height());
        m_logicalWidth = m_layout.Width();
        m_logicalHeight = m_layout.Height();
    }
    for (const PlatformRect& r : damage)
        wl_surface_damage_buffer(m_surface, r.X, r.Y, r.W, r.H);
    static const wl_callback_listener listener = {FrameDone};
    m_frame = wl_surface_frame(m_surface);
    wl_callback_add_listener(m_frame, &listener, this);
    wl_surface_commit(m_surface);
    m_connection.Flush();
}

} // namespace kt
