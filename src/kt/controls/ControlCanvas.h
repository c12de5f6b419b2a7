#pragma once
// A canvas bound to a control: it draws into the back buffer of the control's top-level window
// with its origin at the control's top-left corner, clipped to the control's rectangle and
// every parent's. While the control paints, drawing is further limited to the area being
// repainted; drawing at other times is presented with the next repaint of the window.
// A control without a window (or not shown) makes the canvas draw nothing.
#include "kt/Export.h"
#include "kt/graphics/Canvas.h"

#include <optional>

namespace kt {

class TControl;

class KT_API TControlCanvas : public TCanvas {
public:
    TControlCanvas();
    explicit TControlCanvas(TControl* control);

    TControl* Control() const { return m_control; }
    void SetControl(TControl* value) { m_control = value; }
    // The repainted area in window coordinates, or none outside painting.
    void SetPaintClip(const std::optional<TRect>& windowClip) { m_paintClip = windowClip; }
    // Runs `paint` with the canvas limited to `windowClip`, lifting the limit however it ends.
    // The control keeps its place while it paints, so the target is worked out once.
    template <class F> void PaintClipped(const TRect& windowClip, F&& paint) {
        BeginPaint(windowClip);
        try {
            paint();
        } catch (...) {
            EndPaint();
            throw;
        }
        EndPaint();
    }

private:
    TPixelSurface Target();
    void BeginPaint(const TRect& windowClip);
    void EndPaint() {
        m_cached = false;
        SetPaintClip(std::nullopt);
    }

    // The target, origin and clip while painting.
    TPixelSurface m_painting;
    TPoint m_paintOrigin;
    std::optional<TRect> m_paintClipRect;
    bool m_cached = false;

    TControl* m_control = nullptr; // not owning; the control outlives its canvas
    std::optional<TRect> m_paintClip;
};

} // namespace kt
