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

#include <cstdint>
#include <memory>

namespace kt {

/// How many detents a switch has, and so which digits it shows.
enum TktSwitchMode : uint8_t {
    smDecimal,    ///< 10 detents, "0" to "9"
    smHexadecimal ///< 16 detents, "0" to "9" and "A" to "F"
};
/// The type of TktSwitchMode for form streams ("smDecimal", "smHexadecimal").
KT_API const TTypeInfo& SwitchModeTypeInfo();

/// One rotary coding switch: a knob with 10 (smDecimal) or 16 (smHexadecimal) detents that
/// shows its Position as a digit on its dial. A left click turns it up, a right click down, the
/// space bar steps up and wraps, the arrow keys step without wrapping; every change raises
/// OnChange. Published for form streams: AllowArrowKeys, BackgroundColor, OnChange, Position,
/// SwitchMode, Enabled, ParentShowHint, PopupMenu, ShowHint, TabOrder, TabStop (always
/// stored), Visible, OnContextPopup, OnMouseDown, OnMouseMove, OnMouseUp.
class KT_API TktRotarySwitch : public TCustomControl {
    KT_CLASS(TktRotarySwitch, TCustomControl)
public:
    /// A switch that owns a painter and draws itself: 30 x 50 pixels, at 0, smDecimal, a tab
    /// stop, on clBtnFace. `owner` frees it (none: the caller does).
    explicit TktRotarySwitch(TComponent* owner);
    /// A switch without painter and owner; it paints through PaintHook (the panel's children).
    static std::unique_ptr<TktRotarySwitch> CreateWithoutPainter();
    /// Frees the painter; the control leaves its parent.
    ~TktRotarySwitch() override;

    /// From another switch: its place and size, AllowArrowKeys, Cursor, DoubleBuffered,
    /// Enabled, HelpContext, Hint, Name, Position and OnChange (stored as they are, without an
    /// event), PopupMenu, SwitchMode, ShowHint, TabStop, Tag and Visible; PaintHook stays. Any
    /// other source goes to the inherited Assign (EConvertError).
    void Assign(const TPersistent* source) override;
    /// After a form stream is read: sets the painter up for what was read.
    void Loaded() override;
    /// The inherited handling of every message.
    void WndProc(TMessage& message) override;
    /// The inherited scaling of place and size; the pictures follow the new size.
    void ChangeScale(int M, int D) override;
    /// Answers WM_GETDLGCODE: the switch wants the arrow keys while AllowArrowKeys is true.
    void Dispatch(TMessage& message) override;

    /// Whether the up and down arrows step the switch; default true. Otherwise the arrows move
    /// the focus, as for any control. A write only stores.
    ///@{
    bool AllowArrowKeys() const { return m_allowArrowKeys; }
    void SetAllowArrowKeys(bool value) { m_allowArrowKeys = value; }
    ///@}
    /// A focused switch shows a dotted focus rectangle one pixel inside its bounds, as GDI's
    /// DrawFocusRect draws it; default false, so the pictures stay as they were. A change
    /// repaints a focused switch.
    ///@{
    bool ShowFocus() const { return m_showFocus; }
    void SetShowFocus(bool value);
    ///@}
    /// Whether the wheel steps the switch, one position a notch (up raises, down lowers, not
    /// past the ends); default false, as a wheel that scrolls past must not turn it.
    ///@{
    bool WheelSteps() const { return m_wheelSteps; }
    void SetWheelSteps(bool value) { m_wheelSteps = value; }
    ///@}
    /// The colour around the switch's round body; default clBtnFace. A change rebuilds the
    /// pictures and repaints (not while loading, nor on a switch without painter).
    ///@{
    TColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(TColor value);
    ///@}
    /// The detent the switch stands at, 0 to PositionCount() - 1; default 0. Writing an equal
    /// value does nothing; another one repaints and raises OnChange. Outside loading a value
    /// outside 0 .. PositionCount() - 1 raises Exception ("Invalid assignment to property
    /// "Position" in TktRotarySwitch: Value must be compatible with the "SwitchMode"
    /// property") and changes nothing. While a form stream is read any value is stored, so a
    /// decimal switch read with Position 12 keeps 12: it shows 2, and a click or arrow key
    /// steps from there to the nearest detent (a right click to 9).
    ///@{
    int Position() const { return m_position; }
    void SetPosition(int value);
    ///@}
    /// How many detents the switch has; default smDecimal. A change rebuilds the pictures and
    /// puts Position to 0 without OnChange (not while loading: a stream's Position stays).
    ///@{
    TktSwitchMode SwitchMode() const { return m_switchMode; }
    void SetSwitchMode(TktSwitchMode value);
    ///@}
    /// 10 in smDecimal, 16 otherwise.
    int PositionCount() const { return m_switchMode == smDecimal ? 10 : 16; }

    /// The painter that draws this switch; null for a switch made without painter.
    const TktSwitchPainter* Painter() const { return m_painter.get(); }

    /// Raised after Position changed (a click, a key, code writing it, a form stream that
    /// holds it), with the switch as sender. Not raised when nothing changed, nor when
    /// SwitchMode or Assign set the position.
    TNotifyEvent OnChange;
    /// Called by Paint, with the switch as sender, when there is no painter: the panel draws
    /// its switches so. Without a hook such a switch paints white.
    TNotifyEvent PaintHook;

protected:
    /// Space: one up, from the last detent back to 0. Up and down arrows: one step, not past
    /// the ends. Each change raises OnChange.
    void KeyDown(uint16_t& key, TShiftState shift) override;
    /// While the parent is being designed, handed to the parent; otherwise the inherited
    /// handling (OnMouseDown). A press takes neither the focus nor the mouse capture.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    /// As MouseDown: to the designer, or the inherited handling (OnMouseMove).
    void MouseMove(TShiftState shift, int x, int y) override;
    /// A left release turns the switch up, a right release down, neither past the ends; then
    /// OnMouseUp. While the parent is being designed, handed to the parent instead.
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    /// Sets the painter up for the new size (not while loading); no OnResize.
    void Resize() override;
    /// Draws the switch at its position with its painter, or through PaintHook; then, with
    /// ShowFocus while focused, the focus rectangle.
    void Paint() override;
    /// After OnMouseWheelDown / OnMouseWheelUp, unless a handler took the notch: with
    /// WheelSteps one step down / up, not past the ends, and the notch counts as used.
    ///@{
    bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
    bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;
    ///@}
    /// True with WheelSteps, so that finer turns add up here rather than pass on.
    bool WantsWheel() const override;

private:
    friend class TktRotarySwitchPanel;
    // How often the position of any switch was changed, by whatever path (a writer, Assign, a
    // new mode): a panel tells by it whether one of its switches changed unseen.
    static uint64_t PositionChanges() { return s_positionChanges; }
    void StorePosition(int value) {
        if (value == m_position)
            return;
        m_position = value;
        ++s_positionChanges;
    }
    static uint64_t s_positionChanges; // one thread: the user interface's

    struct WithoutPainter {};
    explicit TktRotarySwitch(WithoutPainter);
    void InitDefaults();
    // One step of a click or an arrow key, to `position` or the nearest detent of the mode.
    void StepTo(int64_t position);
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
