/*
 * Lets a control without a window paint during its parent's pass: PaintInWindow cuts the given
 * area to the control's visible part and skips Paint when nothing is left.
 */
#include "kt/controls/GraphicControl.h"

#include "kt/classes/ClassBuilder.h"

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
    m_canvas.PaintClipped(clip, [this] { Paint(); });
}

} // namespace kt
