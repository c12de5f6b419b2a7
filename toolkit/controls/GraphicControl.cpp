/*
 * Paints a control in the window area left visible to it, keeping the canvas's paint clip set only
 * while Paint runs.
 */
#include "controls/GraphicControl.h"

#include "classes/ClassBuilder.h"

namespace kt {

const TClassInfo& TGraphicControl::StaticClass() {
    static const auto info = TClassBuilder<TGraphicControl>("TGraphicControl").Build();
    return *info;
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), m_canvas(this) {}

void TGraphicControl::PaintInWindow(const TRect& windowClip) {
    const TRect clip = IntersectRect(windowClip, VisibleWindowRect());
    if (clip.IsEmpty())
        return;
    m_canvas.SetPaintClip(clip);
    try {
        Paint();
    } catch (...) {
        // Cleared before the exception goes on, or the canvas would keep this repaint's clip.
        m_canvas.SetPaintClip(std::nullopt);
        throw;
    }
    m_canvas.SetPaintClip(std::nullopt);
}

} // namespace kt
