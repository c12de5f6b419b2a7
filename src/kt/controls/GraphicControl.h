#pragma once
// TGraphicControl: a control without a window of its own (a label); it paints on its parent's
// window, after the parent, and takes no focus.
#include "kt/Export.h"
#include "kt/controls/Control.h"
#include "kt/controls/ControlCanvas.h"

namespace kt {

/// A control without a window of its own that draws on its parent's: override Paint and
/// draw on Canvas().
class KT_API TGraphicControl : public TControl {
    KT_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* owner);

    TControlCanvas& Canvas() { return m_canvas; }

protected:
    virtual void Paint() {}
    void PaintInWindow(const TRect& windowClip) override;

private:
    TControlCanvas m_canvas;
};

} // namespace kt
