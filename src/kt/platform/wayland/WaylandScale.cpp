// How the Wayland platform follows the scale the compositor shows its windows at: a toplevel's
// preferred scale (fractional-scale-v1, shown 1:1 through the viewport), else its preferred
// buffer scale where the protocol has it, else the largest scale of the outputs it is on. The
// toolkit has one screen resolution, so the first toplevel leads; the others are drawn at its
// scale. Until the compositor says anything, the first output's scale is the guess.
#include "kt/platform/wayland/WlClient.h"

#include "kt/platform/wayland/WaylandPlatform.h"

#include "kt/platform/ScreenScale.h"
#include "kt/platform/wayland/OutputScale.h"
#include "kt/platform/wayland/WlConnection.h"
#include "kt/platform/wayland/WlCursors.h"
#include "kt/platform/wayland/WlPointer.h"

#include "fractional-scale-client.h"
#include "viewporter-client.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kt {

namespace {

// fractional-scale-v1 tells scales in 120ths.
constexpr double kScaleDenominator = 120;
// A buffer grows by no more than this to fill whole logical pixels.
constexpr int kMostPadding = 4;

} // namespace

void WaylandPlatform::WatchScale(Window& w) {
    static const wl_surface_listener listener = {
        .enter = SurfaceEnter,
        .leave = SurfaceLeave,
#ifdef WL_SURFACE_PREFERRED_BUFFER_SCALE_SINCE_VERSION
        .preferred_buffer_scale =
            [](void* data, wl_surface*, int32_t factor) {
                auto* w = static_cast<Window*>(data);
                w->PreferredBufferScale = std::max(0, int(factor));
                w->Platform->FollowScale();
            },
        .preferred_buffer_transform = [](void*, wl_surface*, uint32_t) {},
#endif
    };
    wl_surface_add_listener(w.Surface, &listener, &w);
    // A hint shows at the scale of the toplevel it stands on.
    if (w.Style.Kind == WindowKind::Tooltip)
        return;
    wp_fractional_scale_manager_v1* manager = m_connection->FractionalScale();
    if (manager && m_connection->Viewporter()) {
        static const wp_fractional_scale_v1_listener scaleListener = {PreferredScaleChanged};
        w.FractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(manager, w.Surface);
        wp_fractional_scale_v1_add_listener(w.FractionalScale, &scaleListener, &w);
    }
}

void WaylandPlatform::SurfaceEnter(void* data, wl_surface*, wl_output* output) {
    auto* w = static_cast<Window*>(data);
    if (!output || std::find(w->Outputs.begin(), w->Outputs.end(), output) != w->Outputs.end())
        return;
    w->Outputs.push_back(output);
    w->Platform->FollowScale();
}

void WaylandPlatform::SurfaceLeave(void* data, wl_surface*, wl_output* output) {
    auto* w = static_cast<Window*>(data);
    if (std::erase(w->Outputs, output) > 0)
        w->Platform->FollowScale();
}

void WaylandPlatform::PreferredScaleChanged(void* data, wp_fractional_scale_v1*, uint32_t value) {
    auto* w = static_cast<Window*>(data);
    w->PreferredScale = value / kScaleDenominator;
    w->Platform->FollowScale();
}

double WaylandPlatform::SurfaceScale(const Window& w) const {
    if (w.PreferredScale > 0)
        return w.PreferredScale;
    if (w.PreferredBufferScale > 0)
        return w.PreferredBufferScale;
    double largest = 0;
    for (wl_output* output : w.Outputs)
        largest = std::max(largest, m_connection->OutputScale(output));
    return largest;
}

void WaylandPlatform::FollowScale() {
    m_followScale = true;
}

void WaylandPlatform::TakeScale() {
    if (!std::exchange(m_followScale, false))
        return;
    for (WindowId id : m_order) {
        const Window* w = Find(id);
        if (!w || !w->Toplevel)
            continue;
        double scale = SurfaceScale(*w);
        // Not told yet, or nothing a window could be drawn at: the scale stays.
        if (!(scale >= kMinScreenScale && scale <= kMaxScreenScale))
            return;
        // Without a viewport only whole buffer scales can be told; the compositor shrinks the
        // rest.
        if (!m_connection->Viewporter())
            scale = std::ceil(scale);
        if (scale != m_scale)
            ApplyScale(scale);
        return;
    }
}

void WaylandPlatform::ApplyScale(double scale) {
    m_scale = scale;
    if (m_pointer)
        m_pointer->SetScale(scale);
    // Cursors of the new size, at once where the pointer is over one of ours.
    m_cursors.reset();
    if (m_pointer && m_pointer->Window() != kNoWindow) {
        m_cursors =
            std::make_unique<WlCursors>(m_connection->Compositor(), m_connection->Shm(), m_scale);
        m_cursors->Show(m_pointer->Get(), m_pointer->EnterSerial(), m_cursor);
    }
    // Every window is laid out and presented again (KT_SCALE keeps the resolution: then only
    // presented); its frames of the old scale are held back until then.
    const int ppi = PixelsPerInch();
    for (WindowId id : m_order) {
        Window* w = Find(id);
        if (!w)
            continue;
        ++w->ScaleEvents;
        Push({.Kind = EventKind::ScaleChanged, .Window = id, .X = ppi});
    }
    m_connection->Flush();
}

void WaylandPlatform::ScaleEventTaken(const PlatformEvent& event) {
    if (event.Kind != EventKind::ScaleChanged)
        return;
    if (Window* w = Find(event.Window); w && w->ScaleEvents > 0 && --w->ScaleEvents == 0)
        w->AwaitRescaled = true;
}

int WaylandPlatform::WholeLogical(const Window& w, int device) const {
    // The compositor has the last word on a maximised window's size.
    if (w.State == WindowShowState::Maximized)
        return device;
    return WholeLogicalPixels(device, m_scale, kMostPadding);
}

void WaylandPlatform::SetSurfaceScale(Window& w, int bufferWidth, int bufferHeight) {
    wp_viewporter* viewporter = m_connection->Viewporter();
    if (!viewporter) {
        const int scale = std::max(1, int(m_scale));
        if (scale != w.BufferScale) {
            wl_surface_set_buffer_scale(w.Surface, scale);
            w.BufferScale = scale;
        }
        return;
    }
    if (!w.Viewport) {
        if (m_scale == 1)
            return;
        w.Viewport = wp_viewporter_get_viewport(viewporter, w.Surface);
    }
    // Shown 1:1 on the output: the buffer's device pixels in the logical size they fill.
    const int width = Logical(bufferWidth), height = Logical(bufferHeight);
    if (width != w.LogicalWidth || height != w.LogicalHeight) {
        wp_viewport_set_destination(w.Viewport, width, height);
        w.LogicalWidth = width;
        w.LogicalHeight = height;
    }
}

} // namespace kt
