#include "kt/ktswitch/ktRotarySwitchControl.h"

#include <algorithm>

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/TypeInfo.h"

namespace kt {

namespace {

const char* const kPositionError = "Invalid assignment to property \"Position\" in "
                                   "TktRotarySwitch:\r\nValue must be compatible with the "
                                   "\"SwitchMode\" property";

} // namespace

const TTypeInfo& SwitchModeTypeInfo() {
    static const TTypeInfo info = MakeEnumType("TktSwitchMode", {"smDecimal", "smHexadecimal"});
    return info;
}

const TClassInfo& TktRotarySwitch::StaticClass() {
    using C = TktRotarySwitch;
    static const auto info =
        TClassBuilder<C>("TktRotarySwitch")
            .Boolean("AllowArrowKeys", &C::AllowArrowKeys, &C::SetAllowArrowKeys, true)
            .Color("BackgroundColor", &C::BackgroundColor, &C::SetBackgroundColor,
                   int64_t(clBtnFace))
            .Event("OnChange", &C::OnChange)
            .Integer("Position", &C::Position, &C::SetPosition, 0)
            .Enum("SwitchMode", SwitchModeTypeInfo(), &C::SwitchMode, &C::SetSwitchMode,
                  std::optional<int64_t>(smDecimal))
            .Publish("Enabled")
            .Publish("ParentShowHint")
            .Publish("PopupMenu")
            .Publish("ShowHint")
            .Boolean("ShowFocus", &C::ShowFocus, &C::SetShowFocus, false)
            .Publish("TabOrder")
            // Always stored: the constructors turn it on, so false must be written to survive
            // a round trip, and true is written as the stored forms hold it.
            .Publish("TabStop", std::nullopt)
            .Publish("Visible")
            .Boolean("WheelSteps", &C::WheelSteps, &C::SetWheelSteps, false)
            .Publish("OnContextPopup")
            .Publish("OnMouseDown")
            .Publish("OnMouseMove")
            .Publish("OnMouseUp")
            .Publish("OnMouseWheel")
            .Publish("OnMouseWheelDown")
            .Publish("OnMouseWheelUp")
            .Build();
    return *info;
}

TktRotarySwitch::TktRotarySwitch(TComponent* owner) : TCustomControl(owner) {
    InitDefaults();
    m_painter = std::make_unique<TktSwitchPainter>();
}

TktRotarySwitch::TktRotarySwitch(WithoutPainter) : TCustomControl(nullptr) {
    InitDefaults();
}

std::unique_ptr<TktRotarySwitch> TktRotarySwitch::CreateWithoutPainter() {
    return std::unique_ptr<TktRotarySwitch>(new TktRotarySwitch(WithoutPainter{}));
}

TktRotarySwitch::~TktRotarySwitch() = default;

void TktRotarySwitch::InitDefaults() {
    m_allowArrowKeys = true;
    m_wheelSteps = false;
    m_showFocus = false;
    m_backgroundColor = clBtnFace;
    m_position = 0;
    m_switchMode = smDecimal;
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque} - TControlStyle{csCaptureMouse});
    SetHeight(50);
    SetTabStop(true);
    SetWidth(30);
}

void TktRotarySwitch::SetupPainter() {
    if (m_painter)
        m_painter->Setup(Width(), Height(), PositionCount(), m_backgroundColor,
                         m_switchMode == smHexadecimal);
}

void TktRotarySwitch::SetPosition(int value) {
    if (value == m_position)
        return;
    // A stream may hold a position that only the SwitchMode read after it makes valid.
    if (!Loading() && (value < 0 || value > PositionCount() - 1))
        throw Exception(kPositionError);
    StorePosition(value);
    Invalidate();
    OnChange(this);
}

uint64_t TktRotarySwitch::s_positionChanges = 0;

void TktRotarySwitch::SetSwitchMode(TktSwitchMode value) {
    if (value == m_switchMode)
        return;
    m_switchMode = value;
    if (Loading())
        return;
    SetupPainter();
    StorePosition(0); // no event: the old position means nothing in the new mode
    Invalidate();
}

void TktRotarySwitch::SetShowFocus(bool value) {
    if (value == m_showFocus)
        return;
    m_showFocus = value;
    if (Focused())
        Invalidate();
}

void TktRotarySwitch::SetBackgroundColor(TColor value) {
    if (value == m_backgroundColor)
        return;
    m_backgroundColor = value;
    if (Loading() || !m_painter)
        return;
    SetupPainter();
    Invalidate();
}

void TktRotarySwitch::Loaded() {
    SetupPainter();
    TCustomControl::Loaded();
}

void TktRotarySwitch::Resize() {
    // No inherited Resize (no OnResize) and no repaint request: a new size repaints anyway.
    if (Loading())
        return;
    SetupPainter();
}

void TktRotarySwitch::Paint() {
    if (m_painter) {
        m_painter->DrawSwitch(Canvas(), 0, 0, m_position);
    } else if (PaintHook.Assigned()) {
        PaintHook(this);
    } else {
        Canvas().Brush().SetColor(clWhite);
        Canvas().FillRect(ClientRect());
    }
    if (m_showFocus && Focused()) {
        const TRect r = ClientRect();
        Canvas().DrawFocusRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    }
}

void TktRotarySwitch::StepTo(int64_t position) {
    // A position from a stream may lie outside the mode: a step from there lands on the nearest
    // detent rather than on another position the mode refuses.
    SetPosition(int(std::clamp<int64_t>(position, 0, PositionCount() - 1)));
}

void TktRotarySwitch::KeyDown(uint16_t& key, TShiftState) {
    switch (key) {
    case VK_SPACE: {
        // 64-bit and a true modulo: a stream may have left the position at INT_MAX or below 0.
        const int64_t n = PositionCount();
        SetPosition(int(((int64_t(m_position) + 1) % n + n) % n));
        break;
    }
    case VK_DOWN:
        if (m_position > 0)
            StepTo(int64_t(m_position) - 1);
        break;
    case VK_UP:
        if (m_position < PositionCount() - 1)
            StepTo(int64_t(m_position) + 1);
        break;
    default:
        break;
    }
}

bool TktRotarySwitch::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
    const bool handled = TCustomControl::DoMouseWheelDown(shift, mousePos);
    if (handled || !m_wheelSteps)
        return handled;
    if (m_position > 0)
        SetPosition(m_position - 1);
    return true; // at the end too: the notch was meant for the switch
}

bool TktRotarySwitch::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
    const bool handled = TCustomControl::DoMouseWheelUp(shift, mousePos);
    if (handled || !m_wheelSteps)
        return handled;
    if (m_position < PositionCount() - 1)
        SetPosition(m_position + 1);
    return true;
}

bool TktRotarySwitch::WantsWheel() const {
    return m_wheelSteps || TCustomControl::WantsWheel();
}

void TktRotarySwitch::Dispatch(TMessage& message) {
    if (message.Msg == WM_GETDLGCODE) {
        if (m_allowArrowKeys)
            message.Result |= DLGC_WANTARROWS;
        message.Result |= DLGC_BUTTON;
        return;
    }
    TCustomControl::Dispatch(message);
}

bool TktRotarySwitch::ForwardToDesigner(uint32_t msg, int x, int y) {
    TWinControl* parent = Parent();
    if (!parent || !parent->ComponentState().Contains(csDesigning))
        return false;
    parent->Perform(msg, 0, MakeLParam(Left() + x, Top() + y));
    return true;
}

void TktRotarySwitch::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (ForwardToDesigner(WM_LBUTTONDOWN, x, y))
        return;
    TCustomControl::MouseDown(button, shift, x, y);
}

void TktRotarySwitch::MouseMove(TShiftState shift, int x, int y) {
    if (ForwardToDesigner(WM_MOUSEMOVE, x, y))
        return;
    TCustomControl::MouseMove(shift, x, y);
}

void TktRotarySwitch::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (ForwardToDesigner(WM_LBUTTONUP, x, y))
        return;
    if (button == mbLeft && m_position < PositionCount() - 1)
        StepTo(int64_t(m_position) + 1);
    else if (button == mbRight && m_position > 0)
        StepTo(int64_t(m_position) - 1);
    TCustomControl::MouseUp(button, shift, x, y);
}

void TktRotarySwitch::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TktRotarySwitch*>(source);
    if (!other) {
        TCustomControl::Assign(source);
        return;
    }
    m_allowArrowKeys = other->m_allowArrowKeys;
    m_wheelSteps = other->m_wheelSteps;
    m_showFocus = other->m_showFocus;
    SetCursor(other->Cursor());
    SetDoubleBuffered(other->DoubleBuffered());
    SetEnabled(other->Enabled());
    SetHeight(other->Height());
    SetHelpContext(other->HelpContext());
    SetHint(other->Hint());
    SetLeft(other->Left());
    SetName(other->Name());
    StorePosition(other->m_position);
    OnChange = other->OnChange;
    SetPopupMenu(other->PopupMenu());
    m_switchMode = other->m_switchMode;
    SetShowHint(other->ShowHint());
    SetTabStop(other->TabStop());
    SetTag(other->Tag());
    SetTop(other->Top());
    SetVisible(other->Visible());
    SetWidth(other->Width());
}

void TktRotarySwitch::WndProc(TMessage& message) {
    TCustomControl::WndProc(message);
}

void TktRotarySwitch::ChangeScale(int M, int D) {
    TCustomControl::ChangeScale(M, D);
}

} // namespace kt
