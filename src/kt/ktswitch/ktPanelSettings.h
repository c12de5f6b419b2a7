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

// The shape of every settings writer: compare, return if equal, store, notify with the
// settings object as sender.
// A notification that raises takes the value back, so a refused setting leaves nothing changed.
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

// Appearance of a bevelled panel. Assign copies the values and the OnChange pointer plainly,
// without notifying.
class KT_API TktPanel : public TPersistent {
    KT_CLASS(TktPanel, TPersistent)
public:
    TktPanel() = default;

    void Assign(const TPersistent* source) override;
    // The six settings only; the target keeps its own OnChange.
    void AssignSettings(const TktPanel& source);

    TktBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TktBorderStyle value);
    TColor BrightHighlightColor() const { return m_brightHighlightColor; }
    void SetBrightHighlightColor(TColor value);
    TColor DarkShadowColor() const { return m_darkShadowColor; }
    void SetDarkShadowColor(TColor value);
    TColor FaceColor() const { return m_faceColor; }
    void SetFaceColor(TColor value);
    TColor HighlightColor() const { return m_highlightColor; }
    void SetHighlightColor(TColor value);
    TColor ShadowColor() const { return m_shadowColor; }
    void SetShadowColor(TColor value);

    TNotifyEvent OnChange;

private:
    TktBorderStyle m_borderStyle = bsLowered;
    TColor m_brightHighlightColor = clBtnHighlight;
    TColor m_darkShadowColor = clBlack;
    TColor m_faceColor = clBtnFace;
    TColor m_highlightColor = clBtnFace; // as the face, not clBtnHighlight
    TColor m_shadowColor = clBtnShadow;
};

// The PanelParams of a TktRotarySwitchPanel.
class KT_API TktRotarySwitchPanelParams : public TktPanel {
    KT_CLASS(TktRotarySwitchPanelParams, TktPanel)
public:
    TktRotarySwitchPanelParams() = default;
};

enum TktRotarySwitchPanelLabelPosition : uint8_t {
    lpLeftTop,
    lpLeftBottom,
    lpRightTop,
    lpRightBottom
};
enum TktRotarySwitchPanelNumbersPosition : uint8_t { npTop, npBottom };

// The font of a panel's texts, its caption and where it stands, and the switch numbers.
// Changes made to Font() in place notify nobody: the panel takes the font over when it next
// arranges itself.
class KT_API TktRotarySwitchPanelLabels : public TPersistent {
    KT_CLASS(TktRotarySwitchPanelLabels, TPersistent)
public:
    TktRotarySwitchPanelLabels() = default;
    ~TktRotarySwitchPanelLabels() override;

    // Copies the font's attributes and the five settings from another labels object, without
    // notifying; the target keeps its OnChange. Other sources raise EConvertError.
    void Assign(const TPersistent* source) override;

    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    // Takes over every attribute of `value` and notifies, even when nothing differed; a
    // missing font is ignored.
    void SetFont(const TFont* value);
    TktRotarySwitchPanelLabelPosition LabelPosition() const { return m_labelPosition; }
    void SetLabelPosition(TktRotarySwitchPanelLabelPosition value);
    bool LabelVisible() const { return m_labelVisible; }
    void SetLabelVisible(bool value);
    bool NumbersVisible() const { return m_numbersVisible; }
    void SetNumbersVisible(bool value);
    TktRotarySwitchPanelNumbersPosition NumbersPosition() const { return m_numbersPosition; }
    void SetNumbersPosition(TktRotarySwitchPanelNumbersPosition value);
    const std::string& SwitchLabel() const { return m_switchLabel; }
    // Compared case-sensitively.
    void SetSwitchLabel(const std::string& value);

    TNotifyEvent OnChange;

private:
    TFont m_font;
    std::string m_switchLabel = "State";
    TktRotarySwitchPanelLabelPosition m_labelPosition = lpLeftTop;
    bool m_labelVisible = true;
    bool m_numbersVisible = true;
    TktRotarySwitchPanelNumbersPosition m_numbersPosition = npTop;
};

// The template from which a panel configures each of its switches. No writer checks a range:
// a size of 0 or below is stored and handed on.
class KT_API TktRotarySwitchWrapper : public TPersistent {
    KT_CLASS(TktRotarySwitchWrapper, TPersistent)
public:
    TktRotarySwitchWrapper() = default;
    ~TktRotarySwitchWrapper() override;

    // Copies every setting from another template, without notifying; the target keeps
    // its OnChange. Other sources raise EConvertError.
    void Assign(const TPersistent* source) override;

    bool AllowArrowKeys() const { return m_allowArrowKeys; }
    void SetAllowArrowKeys(bool value);
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor value);
    int Height() const { return m_height; }
    void SetHeight(int value);
    TktSwitchMode SwitchMode() const { return m_switchMode; }
    void SetSwitchMode(TktSwitchMode value);
    bool ShowFocus() const { return m_showFocus; }
    void SetShowFocus(bool value);
    bool WheelSteps() const { return m_wheelSteps; }
    void SetWheelSteps(bool value);
    int Width() const { return m_width; }
    void SetWidth(int value);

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

KT_API const TTypeInfo& BorderStyleTypeInfo();
KT_API const TTypeInfo& LabelPositionTypeInfo();
KT_API const TTypeInfo& NumbersPositionTypeInfo();

} // namespace kt
