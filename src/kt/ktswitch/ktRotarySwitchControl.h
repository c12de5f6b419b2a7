#pragma once
// TktRotarySwitch: one rotary coding switch with 10 (smDecimal) or 16 (smHexadecimal) detents.
//
// Input, while the parent is not being designed:
//
//   | input                  | effect on Position                          | events              |
//   |------------------------|---------------------------------------------|---------------------|
//   | left release           | +1 unless at PositionCount - 1              | OnChange, OnMouseUp |
//   | right release          | -1 unless at 0                              | OnChange, OnMouseUp |
//   | middle release         | none                                        | OnMouseUp           |
//   | space bar              | +1, from the last position back to 0        | OnChange            |
//   | up / down arrow        | +1 / -1, stopping at the ends               | OnChange            |
//   | left / right arrow     | none                                        |                     |
//   | wheel up / down        | +1 / -1 a notch, stopping at the ends       | OnChange per notch  |
//   |   (WheelSteps only)    |                                             |                     |
//
// OnChange comes only when Position really changed. Presses take neither focus nor capture,
// so a press released elsewhere steps nothing. With AllowArrowKeys false the arrows never
// reach the switch: the window moves the focus instead. The wheel turns the switch under the
// pointer, or the focused one while nothing under the pointer takes the wheel. While the parent is
// designed, mouse input goes to the parent as left-button messages in its client coordinates.
#include "kt/Export.h"
#include "kt/controls/CustomControl.h"
#include "kt/ktswitch/ktSwitchPainter.h"

#include <memory>

namespace kt {

enum TktSwitchMode : uint8_t { smDecimal, smHexadecimal };
KT_API const TTypeInfo& SwitchModeTypeInfo();

class KT_API TktRotarySwitch : public TCustomControl {
    KT_CLASS(TktRotarySwitch, TCustomControl)
public:
    // A switch that owns a painter and draws itself.
    explicit TktRotarySwitch(TComponent* owner);
    // A switch without painter and owner; it paints through PaintHook (the panel's children).
    static std::unique_ptr<TktRotarySwitch> CreateWithoutPainter();
    ~TktRotarySwitch() override;

    void Assign(const TPersistent* source) override;
    void Loaded() override;
    void WndProc(TMessage& message) override;
    void ChangeScale(int M, int D) override;
    void Dispatch(TMessage& message) override;

    bool AllowArrowKeys() const { return m_allowArrowKeys; }
    void SetAllowArrowKeys(bool value) { m_allowArrowKeys = value; }
    // A focused switch shows a dotted focus rectangle one pixel inside its bounds (off by
    // default: the pictures stay as they were).
    bool ShowFocus() const { return m_showFocus; }
    void SetShowFocus(bool value);
    // The wheel steps the switch (off by default: a wheel that scrolls past must not turn it).
    bool WheelSteps() const { return m_wheelSteps; }
    void SetWheelSteps(bool value) { m_wheelSteps = value; }
    TColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(TColor value);
    int Position() const { return m_position; }
    // Outside loading a value outside 0 .. PositionCount - 1 raises Exception and changes
    // nothing.
    void SetPosition(int value);
    TktSwitchMode SwitchMode() const { return m_switchMode; }
    void SetSwitchMode(TktSwitchMode value);
    // 10 in smDecimal, 16 otherwise.
    int PositionCount() const { return m_switchMode == smDecimal ? 10 : 16; }

    // Null for a switch made without painter.
    const TktSwitchPainter* Painter() const { return m_painter.get(); }

    TNotifyEvent OnChange;
    // Called by Paint, with the switch as sender, when there is no painter.
    TNotifyEvent PaintHook;

protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Resize() override;
    void Paint() override;
    bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
    bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;
    bool WantsWheel() const override;

private:
    struct WithoutPainter {};
    explicit TktRotarySwitch(WithoutPainter);
    void InitDefaults();
    // The painter's set-up for the switch's current size, mode and colour; nothing without one.
    void SetupPainter();
    // In design mode, hands a mouse message to the parent and answers true.
    bool ForwardToDesigner(uint32_t msg, int x, int y);

    bool m_allowArrowKeys = true;
    bool m_wheelSteps = false;
    bool m_showFocus = false;
    TColor m_backgroundColor = clBtnFace;
    int m_position = 0;
    TktSwitchMode m_switchMode = smDecimal;
    std::unique_ptr<TktSwitchPainter> m_painter; // absent for a switch made without painter
};

} // namespace kt
