#include "kt/ktswitch/ktRotarySwitchPanel.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Exceptions.h"
#include "kt/sysutils/SysUtils.h"

#include <algorithm>

namespace kt {

namespace {

const char* const kSettingError = "Invalid assignment to property \"Setting\" in "
                                  "TktRotarySwitchPanel:\r\nNumber of digits must match number "
                                  "of switches";

// The uppercase digit of a position, as the first character of its hexadecimal text.
char DigitOf(int position) {
    if (position >= 0 && position < 16)
        return "0123456789ABCDEF"[position];
    return IntToHex(position, 1)[0];
}

} // namespace

const TClassInfo& TktRotarySwitchPanel::StaticClass() {
    using C = TktRotarySwitchPanel;
    static const auto info =
        TClassBuilder<C>("TktRotarySwitchPanel")
            .Object("Labels", [](C& c) -> TktRotarySwitchPanelLabels& { return c.Labels(); })
            .Integer("InnerMargin", &C::InnerMargin, &C::SetInnerMargin, NoDefault)
            .Integer("NumSwitches", &C::NumSwitches, &C::SetNumSwitches, 4)
            .Event("OnChange", &C::OnChange)
            .Integer("OuterMargin", &C::OuterMargin, &C::SetOuterMargin, NoDefault)
            .Object("PanelParams",
                    [](C& c) -> TktRotarySwitchPanelParams& { return c.PanelParams(); })
            .String("Setting", &C::Setting, &C::SetSetting)
            .Integer("Spacing", &C::Spacing, &C::SetSpacing, 2)
            .Object("Switches", [](C& c) -> TktRotarySwitchWrapper& { return c.Switches(); })
            .Publish("Enabled")
            .Publish("ParentShowHint")
            .Publish("PopupMenu")
            .Publish("ShowHint")
            .Publish("TabOrder")
            .Publish("Visible")
            .Publish("OnContextPopup")
            .Build();
    return *info;
}

void RegisterRotarySwitchClasses() {
    RegisterClasses({&TktRotarySwitch::StaticClass(), &TktRotarySwitchPanel::StaticClass()});
}

TktRotarySwitchPanel::TktRotarySwitchPanel(TComponent* owner) : TCustomControl(owner) {
    m_arranging = false;
    m_innerMargin = 5;
    m_labels = std::make_unique<TktRotarySwitchPanelLabels>();
    m_labels->OnChange = {this, &TktRotarySwitchPanel::AppearanceChanged};
    m_outerMargin = 5;
    m_numSwitches = 4;
    m_panelParams = std::make_unique<TktRotarySwitchPanelParams>();
    m_panelParams->OnChange = {this, &TktRotarySwitchPanel::AppearanceChanged};
    m_setting = "0000";
    m_spacing = 2;
    m_switches = std::make_unique<TktRotarySwitchWrapper>();
    m_switches->OnChange = {this, &TktRotarySwitchPanel::TemplateChanged};
    m_painter = std::make_unique<TktSwitchPainter>();
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    SetHeight(100);
    SetWidth(200);
}

TktRotarySwitchPanel::~TktRotarySwitchPanel() {
    m_labels.reset();
    m_panelParams.reset();
    FreeSwitches();
    m_switches.reset();
    m_painter.reset();
}

// Properties

void TktRotarySwitchPanel::SetLabels(const TktRotarySwitchPanelLabels* value) {
    if (!value)
        return;
    m_labels->Assign(value);
    ArrangeSwitches();
}

void TktRotarySwitchPanel::SetPanelParams(const TktPanel* value) {
    if (!value)
        return;
    m_panelParams->AssignSettings(*value);
    AppearanceChanged(this);
}

void TktRotarySwitchPanel::SetSwitches(const TktRotarySwitchWrapper* value) {
    if (!value || value == m_switches.get())
        return;
    TktRotarySwitchWrapper old;
    old.Assign(m_switches.get());
    m_switches->Assign(value);
    try {
        TemplateChanged(this);
    } catch (...) {
        m_switches->Assign(&old);
        throw;
    }
}

void TktRotarySwitchPanel::SetInnerMargin(int value) {
    if (value == m_innerMargin)
        return;
    m_innerMargin = value;
    ArrangeSwitches();
}

void TktRotarySwitchPanel::SetOuterMargin(int value) {
    if (value == m_outerMargin)
        return;
    m_outerMargin = value;
    ArrangeSwitches();
}

void TktRotarySwitchPanel::SetSpacing(int value) {
    if (value == m_spacing)
        return;
    m_spacing = value;
    ArrangeSwitches();
}

void TktRotarySwitchPanel::SetNumSwitches(int value) {
    if (value == m_numSwitches || value < 1)
        return;
    if (value > kMaxSwitches)
        throw Exception("Invalid assignment to property \"NumSwitches\" in "
                        "TktRotarySwitchPanel:\r\nNumber of switches must not exceed " +
                        IntToStr(kMaxSwitches));
    m_numSwitches = value;
    if (Loading())
        return;
    m_setting = ZeroSetting(value);
    RebuildSwitches();
    ArrangeSwitches();
}

void TktRotarySwitchPanel::SetSetting(const std::string& value) {
    if (value == m_setting)
        return;
    if (value.size() != size_t(m_numSwitches))
        throw Exception(kSettingError);
    if (Loading()) {
        m_setting = value;
        m_settingInStep = false;
        return;
    }
    try {
        ApplySetting(value);
        m_setting = value;
        m_settingInStep = false;
    } catch (const Exception& e) {
        // The switches before the refused digit keep their new positions; say so.
        RewriteSetting();
        throw Exception(e.Message());
    }
}

std::string TktRotarySwitchPanel::ZeroSetting(int n) {
    return std::string(size_t(std::max(n, 0)), '0');
}

int TktRotarySwitchPanel::HexDigitValue(char c) {
    return std::max(HexDigitToInt(c), 0);
}

// Life cycle

void TktRotarySwitchPanel::Loaded() {
    TCustomControl::Loaded();
    FitSettingToCount();
    RebuildSwitches();
    ArrangeSwitches();
    ApplySetting(m_setting);
}

void TktRotarySwitchPanel::FitSettingToCount() {
    // Only a hand-made stream holds a NumSwitches without a Setting of that length.
    m_setting.resize(size_t(m_numSwitches), '0');
}

void TktRotarySwitchPanel::CreateWnd() {
    TCustomControl::CreateWnd();
    if (Loading())
        return;
    RebuildSwitches();
    ArrangeSwitches();
}

// Switches

void TktRotarySwitchPanel::FreeSwitches() {
    // From the last, so that each leaves the end of its parent's lists.
    for (int i = m_switchList.Count() - 1; i >= 0; --i)
        m_switchList.Items(i).reset();
    m_switchList.Clear();
    m_lastChanged = -1;
}

void TktRotarySwitchPanel::RebuildSwitches() {
    FreeSwitches();
    for (int i = 0; i < m_numSwitches; ++i)
        m_switchList.Add(TktRotarySwitch::CreateWithoutPainter());
    m_settingInStep = false;
    ConfigureSwitches();
}

void TktRotarySwitchPanel::ConfigureSwitches() {
    if (!HandleAllocated())
        return;
    const auto clampSize = [](int v) { return std::clamp(v, 0, kMaxSwitchSize); };
    auto templ = TktRotarySwitch::CreateWithoutPainter();
    templ->SetAllowArrowKeys(m_switches->AllowArrowKeys());
    templ->SetCursor(m_switches->Cursor());
    templ->SetHeight(clampSize(m_switches->Height()));
    templ->SetSwitchMode(m_switches->SwitchMode());
    templ->SetWheelSteps(m_switches->WheelSteps());
    templ->SetShowFocus(m_switches->ShowFocus());
    templ->SetWidth(clampSize(m_switches->Width()));

    // A set-up that fails (pictures too large) leaves the switches and the painter as they were.
    const bool wasReady = m_painter->Ready();
    const int oldW = m_painter->Width(), oldH = m_painter->Height();
    const int oldCount = m_painter->PositionCount();
    const TColor oldColor = m_painter->BackgroundColor();
    const bool oldHex = m_painter->Hexadecimal();
    try {
        m_painter->Setup(templ->Width(), templ->Height(), templ->PositionCount(),
                         m_panelParams->FaceColor(), templ->SwitchMode() == smHexadecimal);
    } catch (...) {
        if (wasReady)
            m_painter->Setup(oldW, oldH, oldCount, oldColor, oldHex);
        throw;
    }

    bool refused = false;
    for (int i = 0; i < m_switchList.Count(); ++i) {
        TktRotarySwitch* sw = m_switchList.Items(i).get();
        sw->Assign(templ.get());
        // Assign took the template's ShowHint as the switch's own; the switches show the
        // panel's hint when the panel shows hints.
        sw->SetParentShowHint(true);
        int position = HexDigitValue(size_t(i) < m_setting.size() ? m_setting[size_t(i)] : '0');
        if (position >= sw->PositionCount()) {
            position = 0; // as a single switch does when its mode changes
            refused = true;
        }
        sw->SetPosition(position);
        sw->OnChange = {this, &TktRotarySwitchPanel::SwitchChanged};
        sw->PaintHook = {this, &TktRotarySwitchPanel::PaintSwitch};
        sw->SetParent(this);
    }
    m_settingInStep = false;
    if (refused)
        RewriteSetting();
}

void TktRotarySwitchPanel::ApplySetting(const std::string& text) {
    if (!HandleAllocated())
        return;
    for (size_t i = 0; i < text.size(); ++i)
        Switch(int(i))->SetPosition(HexDigitValue(text[i]));
    Invalidate();
}

// Changes

void TktRotarySwitchPanel::RewriteSetting() {
    const size_t n = std::min(m_setting.size(), size_t(m_switchList.Count()));
    for (size_t i = 0; i < n; ++i)
        m_setting[i] = DigitOf(m_switchList.Items(int(i))->Position());
    m_settingInStep = n == m_setting.size();
    m_positionChangesSeen = TktRotarySwitch::PositionChanges();
}

int TktRotarySwitchPanel::IndexOfSwitch(const TObject* sender) {
    const int count = m_switchList.Count();
    // Setting is written from the first switch to the last: look next to the last change first.
    for (int i : {m_lastChanged + 1, m_lastChanged})
        if (i >= 0 && i < count && m_switchList.Items(i).get() == sender)
            return m_lastChanged = i;
    for (int i = 0; i < count; ++i)
        if (m_switchList.Items(i).get() == sender)
            return m_lastChanged = i;
    return -1;
}

void TktRotarySwitchPanel::SwitchChanged(TObject* sender) {
    // Setting is rebuilt from every switch's position; one digit suffices when the sender's
    // change is the only one since Setting last matched them all.
    const uint64_t changes = TktRotarySwitch::PositionChanges();
    const int index = IndexOfSwitch(sender);
    if (m_settingInStep && changes == m_positionChangesSeen + 1 && index >= 0 &&
        size_t(index) < m_setting.size()) {
        m_setting[size_t(index)] = DigitOf(m_switchList.Items(index)->Position());
        m_positionChangesSeen = changes;
    } else {
        RewriteSetting();
    }
    OnChange(this);
}

void TktRotarySwitchPanel::AppearanceChanged(TObject*) {
    if (Loading())
        return;
    ConfigureSwitches();
    ArrangeSwitches();
}

void TktRotarySwitchPanel::TemplateChanged(TObject* sender) {
    AppearanceChanged(sender); // a new template re-configures and re-arranges just the same
}

} // namespace kt
