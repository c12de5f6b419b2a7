#pragma once
// TCustomControl: a windowed control that draws itself on its Canvas in Paint.
#include "kt/Export.h"
#include "kt/controls/ControlCanvas.h"
#include "kt/controls/WinControl.h"

namespace kt {

/// A windowed control that draws itself: override Paint and draw on Canvas().
class KT_API TCustomControl : public TWinControl {
    KT_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* owner);

    TControlCanvas& Canvas() { return m_canvas; }

protected:
    /// Draws the whole control; called from the message loop after Invalidate.
    virtual void Paint() {}
    void PaintWindow(const TRect& clip) override;

private:
    TControlCanvas m_canvas;
};

} // namespace kt
