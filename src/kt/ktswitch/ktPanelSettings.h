#pragma once
// The panel's persistent settings objects. Each reports a change of any of its settings
// through OnChange, once, with itself as sender; the owner connects OnChange, never the object.
// Every writer has the same shape: compare, return if equal, store, notify.
//
//   TktPanel / TktRotarySwitchPanelParams  border style and the five colours of the frame
//   TktRotarySwitchPanelLabels            label font, caption and its place, the numbers
//   TktRotarySwitchWrapper                the template of every switch of a panel
#include "kt/Export.h"
#include "kt/classes/NotifyEvent.h"
#include "kt/classes/Persistent.h"
#include "kt/graphics/Color.h"
#include "kt/graphics/Cursor.h"
#include "kt/graphics/Font.h"
#include "kt/ktswitch/ktPanelFrame.h"
#include "kt/ktswitch/ktRotarySwitchControl.h"

#include <cstdint>
#include <string>
#include <utility>

namespace kt {

/// The shape of every settings writer: compare, return if equal, store, notify with the
/// settings object as sender. A notification that raises takes the value back, so a refused
/// setting leaves nothing changed.
template <class T>
void WriteSetting(T& field, const T& value, const TNotifyEvent& onChange, TObject* sender) {
    if (field == value)
        return;
    T old = field;
    field = value;
    try {
        onChange(sender);
    } catch (...) {
        field = std::move(old);
        throw;
    }
}

/// The appearance of a bevelled panel: its border style and the five colours of its frame
/// (DrawPanelFrame draws it). Every writer that changes a value raises OnChange once, with the
/// object as sender; a handler that raises takes the value back. Published: BorderStyle,
/// BrightHighlightColor, DarkShadowColor, FaceColor, HighlightColor, ShadowColor.
class KT_API TktPanel : public TPersistent {
    KT_CLASS(TktPanel, TPersistent)
public:
    /// The defaults below, OnChange unassigned.
    TktPanel() = default;

    /// From another TktPanel: the six values and its OnChange, plainly, without notifying.
    /// Other sources raise EConvertError.
    void Assign(const TPersistent* source) override;
    /// The six settings only, without notifying; the target keeps its own OnChange.
    void AssignSettings(const TktPanel& source);

    /// The bevel; default bsLowered.
    ///@{
    TktBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TktBorderStyle value);
    ///@}
    /// The lighter highlight of the bevel; default clBtnHighlight.
    ///@{
    TColor BrightHighlightColor() const { return m_brightHighlightColor; }
    void SetBrightHighlightColor(TColor value);
    ///@}
    /// The darker shadow of the bevel; default clBlack.
    ///@{
    TColor DarkShadowColor() const { return m_darkShadowColor; }
    void SetDarkShadowColor(TColor value);
    ///@}
    /// The fill of the panel, behind the texts and the switches; default clBtnFace.
    ///@{
    TColor FaceColor() const { return m_faceColor; }
    void SetFaceColor(TColor value);
    ///@}
    /// The softer highlight of the bevel; default clBtnFace (as the face, not clBtnHighlight).
    ///@{
    TColor HighlightColor() const { return m_highlightColor; }
    void SetHighlightColor(TColor value);
    ///@}
    /// The softer shadow of the bevel; default clBtnShadow.
    ///@{
    TColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(TColor value);
    ///@}

    /// Raised by a writer that changed a value, with this object as sender; the panel that
    /// owns the object sets it, so that it repaints.
    TNotifyEvent OnChange;

private:
    TktBorderStyle m_borderStyle = bsLowered;
    TColor m_brightHighlightColor = clBtnHighlight;
    TColor m_darkShadowColor = clBlack;
    TColor m_faceColor = clBtnFace;
    TColor m_highlightColor = clBtnFace; // as the face, not clBtnHighlight
    TColor m_shadowColor = clBtnShadow;
};

/// The PanelParams of a TktRotarySwitchPanel: a TktPanel of its own class name.
class KT_API TktRotarySwitchPanelParams : public TktPanel {
    KT_CLASS(TktRotarySwitchPanelParams, TktPanel)
public:
    /// The defaults of TktPanel.
    TktRotarySwitchPanelParams() = default;
};

/// Where a panel's caption stands: left or right of the switches, level with their top or
/// their bottom.
enum TktRotarySwitchPanelLabelPosition : uint8_t {
    lpLeftTop,    ///< left, its top level with the switches' top
    lpLeftBottom, ///< left, its bottom level with the switches' bottom
    lpRightTop,   ///< right, its top level with the switches' top
    lpRightBottom ///< right, its bottom level with the switches' bottom
};
/// Where a panel's switch numbers stand.
enum TktRotarySwitchPanelNumbersPosition : uint8_t {
    npTop,   ///< above the switches
    npBottom ///< below the switches
};

/// The font of a panel's texts, its caption and where it stands, and the switch numbers. Every
/// writer that changes a value raises OnChange once, with the object as sender; a handler that
/// raises takes the value back. Changes made to Font() in place notify nobody: the panel takes
/// the font over when it next arranges itself. Published: Font, LabelPosition, LabelVisible,
/// NumbersVisible, NumbersPosition, SwitchLabel.
class KT_API TktRotarySwitchPanelLabels : public TPersistent {
    KT_CLASS(TktRotarySwitchPanelLabels, TPersistent)
public:
    /// The defaults below, OnChange unassigned.
    TktRotarySwitchPanelLabels() = default;
    /// Frees the font.
    ~TktRotarySwitchPanelLabels() override;

    /// Copies the font's attributes and the five settings from another labels object, without
    /// notifying; the target keeps its OnChange. Other sources raise EConvertError.
    void Assign(const TPersistent* source) override;

    /// The font of the caption and the numbers; default 'MS Sans Serif', height -11 (the
    /// toolkit's default font). SetFont takes over every attribute of `value` and notifies,
    /// even when nothing differed; a missing font is ignored.
    ///@{
    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont* value);
    ///@}
    /// Where the caption stands; default lpLeftTop.
    ///@{
    TktRotarySwitchPanelLabelPosition LabelPosition() const { return m_labelPosition; }
    void SetLabelPosition(TktRotarySwitchPanelLabelPosition value);
    ///@}
    /// Whether the caption is shown (and room made for it); default true.
    ///@{
    bool LabelVisible() const { return m_labelVisible; }
    void SetLabelVisible(bool value);
    ///@}
    /// Whether the switch numbers are shown (and room made for them); default true.
    ///@{
    bool NumbersVisible() const { return m_numbersVisible; }
    void SetNumbersVisible(bool value);
    ///@}
    /// Where the switch numbers stand; default npTop.
    ///@{
    TktRotarySwitchPanelNumbersPosition NumbersPosition() const { return m_numbersPosition; }
    void SetNumbersPosition(TktRotarySwitchPanelNumbersPosition value);
    ///@}
    /// The caption; default "State". Compared case-sensitively.
    ///@{
    const std::string& SwitchLabel() const { return m_switchLabel; }
    void SetSwitchLabel(const std::string& value);
    ///@}

    /// Raised by a writer that changed a value, with this object as sender; the panel that
    /// owns the object sets it, so that it arranges itself again.
    TNotifyEvent OnChange;

private:
    TFont m_font;
    std::string m_switchLabel = "State";
    TktRotarySwitchPanelLabelPosition m_labelPosition = lpLeftTop;
    bool m_labelVisible = true;
    bool m_numbersVisible = true;
    TktRotarySwitchPanelNumbersPosition m_numbersPosition = npTop;
};

/// The template from which a panel configures each of its switches (its Switches). Every
/// writer that changes a value raises OnChange once, with the object as sender; a handler that
/// raises takes the value back. No writer checks a range: a size of 0 or below is stored and
/// handed on (the panel clamps it for its switches). Published: AllowArrowKeys, Cursor,
/// Height, SwitchMode, Width.
class KT_API TktRotarySwitchWrapper : public TPersistent {
    KT_CLASS(TktRotarySwitchWrapper, TPersistent)
public:
    /// The defaults below, OnChange unassigned.
    TktRotarySwitchWrapper() = default;
    ~TktRotarySwitchWrapper() override;

    /// Copies every setting from another template, without notifying; the target keeps
    /// its OnChange. Other sources raise EConvertError.
    void Assign(const TPersistent* source) override;

    /// Whether the arrow keys step the switches; default true.
    ///@{
    bool AllowArrowKeys() const { return m_allowArrowKeys; }
    void SetAllowArrowKeys(bool value);
    ///@}
    /// The mouse cursor over the switches; default crDefault.
    ///@{
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor value);
    ///@}
    /// The height of every switch in pixels; default 50.
    ///@{
    int Height() const { return m_height; }
    void SetHeight(int value);
    ///@}
    /// The mode of every switch; default smDecimal. On a panel a change puts each switch at its
    /// digit of Setting, 0 where the new mode refuses it.
    ///@{
    TktSwitchMode SwitchMode() const { return m_switchMode; }
    void SetSwitchMode(TktSwitchMode value);
    ///@}
    /// The switches' ShowFocus and WheelSteps (see TktRotarySwitch); default false.
    ///@{
    bool ShowFocus() const { return m_showFocus; }
    void SetShowFocus(bool value);
    bool WheelSteps() const { return m_wheelSteps; }
    void SetWheelSteps(bool value);
    ///@}
    /// The width of every switch in pixels; default 30.
    ///@{
    int Width() const { return m_width; }
    void SetWidth(int value);
    ///@}

    /// Raised by a writer that changed a value, with this object as sender; the panel that
    /// owns the object sets it, so that it re-configures its switches.
    TNotifyEvent OnChange;

private:
    bool m_allowArrowKeys = true;
    TCursor m_cursor = crDefault;
    int m_height = 50;
    TktSwitchMode m_switchMode = smDecimal;
    bool m_showFocus = false;
    bool m_wheelSteps = false;
    int m_width = 30;
};

/// The types of the enumerations above for form streams, by their names ("bsLowered" ...).
///@{
KT_API const TTypeInfo& BorderStyleTypeInfo();
KT_API const TTypeInfo& LabelPositionTypeInfo();
KT_API const TTypeInfo& NumbersPositionTypeInfo();
///@}

} // namespace kt
