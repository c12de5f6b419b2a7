/*
 * Describes the panel's settings objects to the class system and implements copying and writing
 * them. The type and class descriptions are built on the first call and the same object is
 * returned afterwards. The writers go through WriteSetting, which raises OnChange for a changed
 * value; SetFont alone raises it directly. The Assign methods write the fields themselves and
 * notify nobody, so whoever copies settings has to bring the owning panel up to date.
 */
#include "kt/ktswitch/ktPanelSettings.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/GraphicsProperties.h"

namespace kt {

const TTypeInfo& BorderStyleTypeInfo() {
    // The names stand in the order of the enumerators, whose values count from 0: bsRaised is 2
    // and the third name. A new border style has to be added at the same place in both lists.
    static const TTypeInfo info =
        MakeEnumType("TktBorderStyle", {"bsLowered", "bsNone", "bsRaised", "bsSingle"});
    return info;
}

const TTypeInfo& LabelPositionTypeInfo() {
    static const TTypeInfo info =
        MakeEnumType("TktRotarySwitchPanelLabelPosition",
                     {"lpLeftTop", "lpLeftBottom", "lpRightTop", "lpRightBottom"});
    return info;
}

const TTypeInfo& NumbersPositionTypeInfo() {
    static const TTypeInfo info =
        MakeEnumType("TktRotarySwitchPanelNumbersPosition", {"npTop", "npBottom"});
    return info;
}

// TktPanel

const TClassInfo& TktPanel::StaticClass() {
    using C = TktPanel;
    // The defaults given here repeat the member initialisers in the header, so the two have to be
    // changed together.
    static const auto info =
        TClassBuilder<C>("TktPanel")
            .Enum("BorderStyle", BorderStyleTypeInfo(), &C::BorderStyle, &C::SetBorderStyle,
                  std::optional<int64_t>(bsLowered))
            .Color("BrightHighlightColor", &C::BrightHighlightColor, &C::SetBrightHighlightColor,
                   int64_t(clBtnHighlight))
            .Color("DarkShadowColor", &C::DarkShadowColor, &C::SetDarkShadowColor, int64_t(clBlack))
            .Color("FaceColor", &C::FaceColor, &C::SetFaceColor, int64_t(clBtnFace))
            .Color("HighlightColor", &C::HighlightColor, &C::SetHighlightColor, int64_t(clBtnFace))
            .Color("ShadowColor", &C::ShadowColor, &C::SetShadowColor, int64_t(clBtnShadow))
            .Build();
    return *info;
}

const TClassInfo& TktRotarySwitchPanelParams::StaticClass() {
    // Adds no property of its own: a params object has those of its base TktPanel, under another
    // class name.
    static const auto info =
        TClassBuilder<TktRotarySwitchPanelParams>("TktRotarySwitchPanelParams").Build();
    return *info;
}

void TktPanel::Assign(const TPersistent* source) {
    // The cast also accepts a TktRotarySwitchPanelParams, which is a TktPanel. A null source fails
    // it like a foreign type and goes to the base class.
    const auto* other = dynamic_cast<const TktPanel*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    AssignSettings(*other);
    // The handler travels with the values here, unlike in the labels' and the wrapper's Assign. An
    // owner that has connected its own handler and must keep it copies with AssignSettings
    // instead.
    OnChange = other->OnChange;
}

// Copies field by field past the setters, so no half-copied state is ever reported through
// OnChange.
void TktPanel::AssignSettings(const TktPanel& source) {
    m_borderStyle = source.m_borderStyle;
    m_brightHighlightColor = source.m_brightHighlightColor;
    m_darkShadowColor = source.m_darkShadowColor;
    m_faceColor = source.m_faceColor;
    m_highlightColor = source.m_highlightColor;
    m_shadowColor = source.m_shadowColor;
}

void TktPanel::SetBorderStyle(TktBorderStyle value) {
    // The new value is already stored when OnChange runs, so the handler reads it through
    // BorderStyle(). Writing bsLowered over the default bsLowered returns before that and raises
    // nothing.
    WriteSetting(m_borderStyle, value, OnChange, this);
}
void TktPanel::SetBrightHighlightColor(TColor value) {
    WriteSetting(m_brightHighlightColor, value, OnChange, this);
}
void TktPanel::SetDarkShadowColor(TColor value) {
    WriteSetting(m_darkShadowColor, value, OnChange, this);
}
void TktPanel::SetFaceColor(TColor value) {
    WriteSetting(m_faceColor, value, OnChange, this);
}
void TktPanel::SetHighlightColor(TColor value) {
    WriteSetting(m_highlightColor, value, OnChange, this);
}
void TktPanel::SetShadowColor(TColor value) {
    WriteSetting(m_shadowColor, value, OnChange, this);
}

// TktRotarySwitchPanelLabels

const TClassInfo& TktRotarySwitchPanelLabels::StaticClass() {
    using C = TktRotarySwitchPanelLabels;
    static const auto info =
        TClassBuilder<C>("TktRotarySwitchPanelLabels")
            .Object("Font", [](C& c) -> TFont& { return c.Font(); })
            .Enum("LabelPosition", LabelPositionTypeInfo(), &C::LabelPosition, &C::SetLabelPosition,
                  std::optional<int64_t>(lpLeftTop))
            .Boolean("LabelVisible", &C::LabelVisible, &C::SetLabelVisible, true)
            .Boolean("NumbersVisible", &C::NumbersVisible, &C::SetNumbersVisible, true)
            .Enum("NumbersPosition", NumbersPositionTypeInfo(), &C::NumbersPosition,
                  &C::SetNumbersPosition, std::optional<int64_t>(npTop))
            .String("SwitchLabel", &C::SwitchLabel, &C::SetSwitchLabel)
            .Build();
    return *info;
}

TktRotarySwitchPanelLabels::~TktRotarySwitchPanelLabels() = default;

void TktRotarySwitchPanelLabels::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TktRotarySwitchPanelLabels*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // The font object stays the same and only takes over the attributes, so references obtained
    // from Font() remain valid.
    m_font.Assign(other->m_font);
    m_switchLabel = other->m_switchLabel;
    m_labelPosition = other->m_labelPosition;
    m_labelVisible = other->m_labelVisible;
    m_numbersVisible = other->m_numbersVisible;
    m_numbersPosition = other->m_numbersPosition;
}

void TktRotarySwitchPanelLabels::SetFont(const TFont* value) {
    // Without a font there is nothing to take over, so OnChange is not raised either.
    if (!value)
        return;
    m_font.Assign(*value);
    OnChange(this);
}

void TktRotarySwitchPanelLabels::SetLabelPosition(TktRotarySwitchPanelLabelPosition value) {
    WriteSetting(m_labelPosition, value, OnChange, this);
}
void TktRotarySwitchPanelLabels::SetLabelVisible(bool value) {
    WriteSetting(m_labelVisible, value, OnChange, this);
}
void TktRotarySwitchPanelLabels::SetNumbersVisible(bool value) {
    WriteSetting(m_numbersVisible, value, OnChange, this);
}
void TktRotarySwitchPanelLabels::SetNumbersPosition(TktRotarySwitchPanelNumbersPosition value) {
    WriteSetting(m_numbersPosition, value, OnChange, this);
}
void TktRotarySwitchPanelLabels::SetSwitchLabel(const std::string& value) {
    // Writing "state" over the default "State" counts as a change: it is stored and OnChange is
    // raised. Writing "State" again would do neither.
    WriteSetting(m_switchLabel, value, OnChange, this);
}

// TktRotarySwitchWrapper

const TClassInfo& TktRotarySwitchWrapper::StaticClass() {
    using C = TktRotarySwitchWrapper;
    // Height and Width are registered with NoDefault, although the members start at 50 and 30; the
    // other settings name the value they start with.
    static const auto info =
        TClassBuilder<C>("TktRotarySwitchWrapper")
            .Boolean("AllowArrowKeys", &C::AllowArrowKeys, &C::SetAllowArrowKeys, true)
            .Cursor("Cursor", &C::Cursor, &C::SetCursor, int64_t(crDefault))
            .Integer("Height", &C::Height, &C::SetHeight, NoDefault)
            .Enum("SwitchMode", SwitchModeTypeInfo(), &C::SwitchMode, &C::SetSwitchMode,
                  std::optional<int64_t>(smDecimal))
            .Boolean("ShowFocus", &C::ShowFocus, &C::SetShowFocus, false)
            .Boolean("WheelSteps", &C::WheelSteps, &C::SetWheelSteps, false)
            .Integer("Width", &C::Width, &C::SetWidth, NoDefault)
            .Build();
    return *info;
}

TktRotarySwitchWrapper::~TktRotarySwitchWrapper() = default;

void TktRotarySwitchWrapper::Assign(const TPersistent* source) {
    const auto* other = dynamic_cast<const TktRotarySwitchWrapper*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // A setting added to the class needs its line here too, otherwise a copy would silently keep
    // the target's old value.
    m_allowArrowKeys = other->m_allowArrowKeys;
    m_cursor = other->m_cursor;
    m_height = other->m_height;
    m_switchMode = other->m_switchMode;
    m_showFocus = other->m_showFocus;
    m_wheelSteps = other->m_wheelSteps;
    m_width = other->m_width;
}

void TktRotarySwitchWrapper::SetAllowArrowKeys(bool value) {
    WriteSetting(m_allowArrowKeys, value, OnChange, this);
}
void TktRotarySwitchWrapper::SetCursor(TCursor value) {
    WriteSetting(m_cursor, value, OnChange, this);
}
void TktRotarySwitchWrapper::SetHeight(int value) {
    // From the default 50, a write of 0 is stored and raises OnChange; a second 0 does nothing. If
    // the handler raises on the first, the height is 50 again and the exception goes on to the
    // caller.
    WriteSetting(m_height, value, OnChange, this);
}
void TktRotarySwitchWrapper::SetSwitchMode(TktSwitchMode value) {
    // The old mode comes back when the handler raises, but only in this object; what the handler
    // had already done elsewhere is not undone here.
    WriteSetting(m_switchMode, value, OnChange, this);
}
void TktRotarySwitchWrapper::SetShowFocus(bool value) {
    WriteSetting(m_showFocus, value, OnChange, this);
}
void TktRotarySwitchWrapper::SetWheelSteps(bool value) {
    WriteSetting(m_wheelSteps, value, OnChange, this);
}
void TktRotarySwitchWrapper::SetWidth(int value) {
    // Width and height are separate writes, so changing both raises OnChange twice, the first time
    // with the new value of one beside the old value of the other.
    WriteSetting(m_width, value, OnChange, this);
}

} // namespace kt
