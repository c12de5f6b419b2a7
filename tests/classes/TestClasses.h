/*
 * Declares a small family of streamable objects in which ownership, parentage and reference are
 * separate relations. A component is owned by the one passed to its constructor, is nested in the
 * stream under its parent control, and may point to others, as a switch does to its menu. Simple
 * accessors are inline, while setters that log, check or notify are defined in the source file.
 */
#pragma once
// Small classes shaped like the toolkit's controls, for the component-model tests: a control
// with position and a hidden TabStop, a switch with events, a nested settings object with a
// font, a menu to refer to, and a form that publishes fields and handlers.
#include "kt/classes/Classes.h"

#include <functional>
#include <string>
#include <vector>

namespace kt::test {

// Everything the test objects do, in order ("Switch1.Position=4", "Loaded Switch1").
std::vector<std::string>& Log();

enum TTestMode : uint8_t { tmDecimal, tmHexadecimal };
const TTypeInfo& TestModeTypeInfo();

// Has no properties of its own: it serves as a target for PopupMenu and as a component that has no
// parent control.
class TTestMenu : public TComponent {
    KT_CLASS(TTestMenu, TComponent)
public:
    using TComponent::TComponent;
};

class TTestSettings : public TPersistent {
    KT_CLASS(TTestSettings, TPersistent)
public:
    void Assign(const TPersistent* source) override;
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& value);
    TTestMode Mode() const { return m_mode; }
    void SetMode(TTestMode value);
    // Returned by reference and without a setter, so the font is changed in place and its values
    // stream under the owner's path, as in Settings.Font.Color.
    TFont& Font() { return m_font; }
    TPen& Pen() { return m_pen; }
    TBrush& Brush() { return m_brush; }
    double Ratio() const { return m_ratio; }
    void SetRatio(double value) { m_ratio = value; }

private:
    std::string m_caption;
    TTestMode m_mode = tmDecimal;
    TFont m_font;
    TPen m_pen;
    TBrush m_brush;
    double m_ratio = 0;
};

class TTestControl : public TComponent {
    KT_CLASS(TTestControl, TComponent)
public:
    explicit TTestControl(TComponent* owner);
    int Left() const { return m_left; }
    void SetLeft(int v);
    int Top() const { return m_top; }
    void SetTop(int v);
    int Width() const { return m_width; }
    void SetWidth(int v);
    int Height() const { return m_height; }
    void SetHeight(int v);
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor v);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool v);
    TTestControl* Parent() const { return m_parent; }

    // GetChildren compares this with the control being written, so it decides under which object a
    // component is nested.
    TComponent* GetParentComponent() const override { return m_parent; }
    void SetParentComponent(TComponent* value) override;
    bool HasParent() const override { return m_parent != nullptr; }
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void Loaded() override;

private:
    // Width and Height start at 0 here, but TTestSwitch's constructor makes them 30 and 50.
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    TCursor m_cursor = crDefault;
    bool m_tabStop = false;
    TTestControl* m_parent = nullptr;
};

class TTestSwitch : public TTestControl {
    KT_CLASS(TTestSwitch, TTestControl)
public:
    explicit TTestSwitch(TComponent* owner);
    ~TTestSwitch() override;

    bool AllowArrowKeys() const { return m_allowArrowKeys; }
    void SetAllowArrowKeys(bool v) { m_allowArrowKeys = v; }
    TColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(TColor v) { m_backgroundColor = v; }
    const TNotifyEvent& OnChange() const { return m_onChange; }
    void SetOnChange(const TNotifyEvent& v);
    int Position() const { return m_position; }
    void SetPosition(int v);
    TTestMode SwitchMode() const { return m_switchMode; }
    void SetSwitchMode(TTestMode v);
    TTestSettings& Settings() { return m_settings; }
    TTestMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TTestMenu* v);
    using TMouseEvent = TMethodEvent<TObject*, int>;
    const TMouseEvent& OnMouse() const { return m_onMouse; }
    void SetOnMouse(const TMouseEvent& v) { m_onMouse = v; }

    void Notification(TComponent* component, TOperation operation) override;

    // Called at the start of the destructor, while the switch's members still exist; it may stay
    // empty.
    std::function<void()> onFree;

private:
    bool m_allowArrowKeys = true;
    // Matches the default declared in StaticClass. A value at its default is not written, so a new
    // object has to start with it for reading to restore it.
    TColor m_backgroundColor = clBtnFace;
    TNotifyEvent m_onChange;
    int m_position = 0;
    TTestMode m_switchMode = tmDecimal;
    TTestSettings m_settings;
    // Not owned; Notification sets it to null when the menu is removed.
    TTestMenu* m_popupMenu = nullptr;
    TMouseEvent m_onMouse;
};

class TTestForm : public TTestControl {
    KT_CLASS(TTestForm, TTestControl)
public:
    using TTestControl::TTestControl;
    void SwitchChange(TObject* sender);
    void MouseHandler(TObject* sender, int x);
    void ReadState(TReader& reader) override;
    // Streams TextHeight itself, after the published properties.
    void DefineProperties(TFiler& filer) override;

    int textHeight = 0;
    // Published by name in StaticClass, so that reading a form fills these three pointers with the
    // components of the same names. The form's code does not delete through them.
    TTestSwitch* Switch1 = nullptr;
    TTestSwitch* Switch2 = nullptr;
    TTestMenu* Menu1 = nullptr;
    // Belongs to one form, unlike Log(), so it shows which form's handler ran.
    std::vector<std::string> calls;
};

} // namespace kt::test
