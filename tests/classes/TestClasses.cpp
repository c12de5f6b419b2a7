/*
 * Describes five classes to the streaming system and gives some of their methods side effects that
 * a test can observe. Each StaticClass builds its table of properties, fields and methods once,
 * and values are written in the order of its entries. Construction, ReadState, Loaded and several
 * setters append to the one shared Log, which so records the sequence of a load. While Loading()
 * is true the switch skips its range check and its position reset, because related values then
 * arrive one at a time. A change of Position ends in the OnChange handler, for instance the form's
 * SwitchChange.
 */
#include "TestClasses.h"

namespace kt::test {

// Created on the first call and kept until the program ends, so entries pile up across objects
// until a caller clears them.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// The names follow the order of the enumerators: 0 is tmDecimal, 1 is tmHexadecimal.
const TTypeInfo& TestModeTypeInfo() {
    static const TTypeInfo t = MakeEnumType("TTestMode", {"tmDecimal", "tmHexadecimal"});
    return t;
}

const TClassInfo& TTestMenu::StaticClass() {
    static const auto info = TClassBuilder<TTestMenu>("TTestMenu").Build();
    return *info;
}

const TClassInfo& TTestSettings::StaticClass() {
    static const auto info =
        TClassBuilder<TTestSettings>("TTestSettings")
            .Object("Font", &TTestSettings::Font)
            .Object("Pen", &TTestSettings::Pen)
            .Object("Brush", &TTestSettings::Brush)
            .String("Caption", &TTestSettings::Caption, &TTestSettings::SetCaption)
            .Enum("Mode", TestModeTypeInfo(), &TTestSettings::Mode, &TTestSettings::SetMode,
                  std::optional(tmDecimal))
            .Float("Ratio", &TTestSettings::Ratio, &TTestSettings::SetRatio)
            .Build();
    return *info;
}

// Writes the fields directly, not through SetCaption, so a copied caption adds no Log entry. A
// null source or one of another class fails the cast and goes to the base class.
void TTestSettings::Assign(const TPersistent* source) {
    if (auto* s = dynamic_cast<const TTestSettings*>(source)) {
        m_caption = s->m_caption;
        m_mode = s->m_mode;
        return;
    }
    TPersistent::Assign(source);
}

void TTestSettings::SetCaption(const std::string& value) {
    if (value == m_caption)
        return;
    // Ten bytes pass, eleven throw. The check precedes the assignment, so the old caption survives
    // a failure.
    if (value.size() > 10)
        throw Exception("Caption too long");
    m_caption = value;
    Log().push_back("Caption=" + value);
}

void TTestSettings::SetMode(TTestMode value) {
    m_mode = value;
}

// NoDefault makes Width and Height written whatever their value, while Left and Top are left out
// at 0. Unpublished hides TabStop until a descendant publishes it.
const TClassInfo& TTestControl::StaticClass() {
    static const auto info =
        TClassBuilder<TTestControl>("TTestControl")
            .Integer("Left", &TTestControl::Left, &TTestControl::SetLeft, 0)
            .Integer("Top", &TTestControl::Top, &TTestControl::SetTop, 0)
            .Integer("Width", &TTestControl::Width, &TTestControl::SetWidth, NoDefault)
            .Integer("Height", &TTestControl::Height, &TTestControl::SetHeight, NoDefault)
            .Cursor("Cursor", &TTestControl::Cursor, &TTestControl::SetCursor, crDefault)
            .Boolean("TabStop", &TTestControl::TabStop, &TTestControl::SetTabStop, false)
            .Unpublished()
            .Build();
    return *info;
}

TTestControl::TTestControl(TComponent* owner) : TComponent(owner) {
    Log().push_back(std::string("Create ") + (Loading() ? "loading" : "not loading"));
}

void TTestControl::SetLeft(int v) {
    m_left = v;
}
void TTestControl::SetTop(int v) {
    m_top = v;
}
void TTestControl::SetWidth(int v) {
    m_width = v;
}
void TTestControl::SetHeight(int v) {
    m_height = v;
}
void TTestControl::SetCursor(TCursor v) {
    m_cursor = v;
}
void TTestControl::SetTabStop(bool v) {
    m_tabStop = v;
}

void TTestControl::SetParentComponent(TComponent* value) {
    // Anything but a TTestControl, null included, leaves the control without a parent.
    m_parent = dynamic_cast<TTestControl*>(value);
}

void TTestControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent* c = root->Components(i);
        // The root also reports components without a parent, such as a menu; otherwise they would
        // be reached by no control and be missing from the stream.
        if (c->GetParentComponent() == this || (root == this && !c->HasParent()))
            proc(c);
    }
}

void TTestControl::Loaded() {
    // Logged before the base call, so the entry shows the loading state as it was on entry.
    Log().push_back("Loaded " + Name() + (Loading() ? " loading" : ""));
    TComponent::Loaded();
}

// Publish brings back the inherited TabStop, and its place in this list puts it after PopupMenu in
// the stream.
const TClassInfo& TTestSwitch::StaticClass() {
    static const auto info =
        TClassBuilder<TTestSwitch>("TTestSwitch")
            .Boolean("AllowArrowKeys", &TTestSwitch::AllowArrowKeys,
                     &TTestSwitch::SetAllowArrowKeys, true)
            .Color("BackgroundColor", &TTestSwitch::BackgroundColor,
                   &TTestSwitch::SetBackgroundColor, clBtnFace)
            .Event("OnChange", &TTestSwitch::OnChange, &TTestSwitch::SetOnChange)
            .Integer("Position", &TTestSwitch::Position, &TTestSwitch::SetPosition, 0)
            .Enum("SwitchMode", TestModeTypeInfo(), &TTestSwitch::SwitchMode,
                  &TTestSwitch::SetSwitchMode, std::optional(tmDecimal))
            .Object("Settings", &TTestSwitch::Settings)
            .Component("PopupMenu", &TTestSwitch::PopupMenu, &TTestSwitch::SetPopupMenu)
            .Publish("TabStop")
            .Event("OnMouse", &TTestSwitch::OnMouse, &TTestSwitch::SetOnMouse)
            .Build();
    RegisterClass(*info);
    return *info;
}

TTestSwitch::TTestSwitch(TComponent* owner) : TTestControl(owner) {
    SetHeight(50);
    SetTabStop(true);
    SetWidth(30);
}

TTestSwitch::~TTestSwitch() {
    if (onFree)
        onFree();
}

void TTestSwitch::SetOnChange(const TNotifyEvent& v) {
    m_onChange = v;
    Log().push_back(Name() + ".OnChange");
}

void TTestSwitch::SetPosition(int v) {
    if (v == m_position)
        return;
    int count = m_switchMode == tmDecimal ? 10 : 16;
    // Position is declared before SwitchMode, so a stream with Position 12 and tmHexadecimal
    // delivers 12 while the mode is still decimal. Checking against 10 at that moment would reject
    // a valid switch.
    if (!Loading() && (v < 0 || v >= count))
        throw Exception("Invalid assignment to property \"Position\"");
    // Stored before the event fires, so the handler already reads the new position.
    m_position = v;
    Log().push_back(Name() + ".Position=" + std::to_string(v));
    m_onChange(this);
}

void TTestSwitch::SetSwitchMode(TTestMode v) {
    if (v == m_switchMode)
        return;
    m_switchMode = v;
    Log().push_back(Name() + ".SwitchMode=" + std::to_string(int(v)));
    // A load must keep the position it has just read; outside a load, a new mode starts again at 0
    // without firing OnChange.
    if (!Loading())
        m_position = 0;
}

void TTestSwitch::SetPopupMenu(TTestMenu* v) {
    if (v == m_popupMenu)
        return;
    m_popupMenu = v;
    if (v)
        v->FreeNotification(this);
}

void TTestSwitch::Notification(TComponent* component, TOperation operation) {
    TTestControl::Notification(component, operation);
    // Drops the pointer when the menu goes away, which SetPopupMenu asked to be told about through
    // FreeNotification.
    if (operation == opRemove && component == m_popupMenu)
        m_popupMenu = nullptr;
}

const TClassInfo& TTestForm::StaticClass() {
    static const auto info = TClassBuilder<TTestForm>("TTestForm")
                                 .Field("Switch1", &TTestForm::Switch1)
                                 .Field("Switch2", &TTestForm::Switch2)
                                 .Field("Menu1", &TTestForm::Menu1)
                                 .Method("SwitchChange", &TTestForm::SwitchChange)
                                 .Method("MouseHandler", &TTestForm::MouseHandler)
                                 .Build();
    return *info;
}

void TTestForm::SwitchChange(TObject* sender) {
    auto* c = dynamic_cast<TComponent*>(sender);
    calls.push_back("SwitchChange");
    auto* sw = dynamic_cast<TTestSwitch*>(sender);
    // A sender that is no switch is logged at -1. The last part tells whether the form's Switch1
    // field was already filled when the event came.
    Log().push_back("SwitchChange " + (c ? c->Name() : std::string()) + " at " +
                    std::to_string(sw ? sw->Position() : -1) +
                    (Switch1 == sender ? " field set" : " field not set"));
}

void TTestForm::MouseHandler(TObject*, int x) {
    calls.push_back("Mouse " + std::to_string(x));
}

void TTestForm::DefineProperties(TFiler& filer) {
    TTestControl::DefineProperties(filer);
    // The last argument is the condition for writing: a zero height leaves no TextHeight in the
    // stream.
    filer.DefineProperty(
        "TextHeight", [this](TReader& r) { textHeight = int(r.ReadInteger()); },
        [this](TWriter& w) { w.WriteInteger(textHeight); }, textHeight != 0);
}

void TTestForm::ReadState(TReader& reader) {
    Log().push_back("ReadState begin");
    TTestControl::ReadState(reader);
    Log().push_back("ReadState end");
}

} // namespace kt::test
