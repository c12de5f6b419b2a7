#pragma once
// TCustomControl: a windowed control that draws itself on its Canvas in Paint.
#include "controls/ControlCanvas.h"
#include "controls/WinControl.h"

namespace kt {

class TCustomControl : public TWinControl {
    KT_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* owner);

    TControlCanvas& Canvas() { return m_canvas; }

protected:
    // Draws the whole control; called from the message loop after Invalidate.
    virtual void Paint() {}
    void PaintWindow(const TRect& clip) override;

private:
    TControlCanvas m_canvas;
};

} // namespace kt
