/*
 * Ties a windowed control's paint step to its own canvas: PaintWindow runs Paint with drawing
 * limited to the given area.
 */
#include "kt/controls/CustomControl.h"

#include "kt/classes/ClassBuilder.h"

namespace kt {

const TClassInfo& TCustomControl::StaticClass() {
    static const auto info = TClassBuilder<TCustomControl>("TCustomControl").Build();
    return *info;
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), m_canvas(this) {}

void TCustomControl::PaintWindow(const TRect& clip) {
    m_canvas.PaintClipped(clip, [this] { Paint(); });
}

} // namespace kt
