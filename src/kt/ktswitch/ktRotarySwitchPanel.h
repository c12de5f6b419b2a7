#pragma once
// TktRotarySwitchPanel: a bevelled row of NumSwitches rotary switches, numbered from 1 and
// captioned, whose value Setting holds one hexadecimal digit per switch, first switch first.
//
// The child switches are disposable: they are made anew from Switches (the template) and
// Setting whenever the panel's window is made, and all draw through one painter the panel
// owns. Writing Setting turns them; turning one rewrites Setting in uppercase digits and
// raises OnChange. The panel takes the size of its content and refuses outside size changes.
//
// Layout (O OuterMargin, I InnerMargin, S Spacing, A ascent of the label font, T width of the
// caption; numbers above and caption on the left shown here):
//
//   +-------------------------------------------+
//   | O                                          |
//   | A    1     2           N                   |
//   | I                                          |
//   | T  [sw1] S [sw2] ... [swN]                 |
//   | O                                          |
//   +-------------------------------------------+
//     O  T  I                                 O
//
// Bad values: NumSwitches below 1 is ignored and above kMaxSwitches refused; a layout beyond
// the largest control is clipped to it; a template size outside 0 .. kMaxSwitchSize is
// clamped for the children; a digit the switches' mode refuses becomes 0 when they are
// configured.
#include "kt/Export.h"
#include "kt/classes/List.h"
#include "kt/controls/CustomControl.h"
#include "kt/ktswitch/ktPanelSettings.h"
#include "kt/ktswitch/ktRotarySwitchControl.h"
#include "kt/ktswitch/ktSwitchPainter.h"

#include <memory>
#include <string>

namespace kt {

class KT_API TktRotarySwitchPanel : public TCustomControl {
    KT_CLASS(TktRotarySwitchPanel, TCustomControl)
public:
    // Far more switches than a row on any screen holds, few enough to lay out and make at once.
    static constexpr int kMaxSwitches = 8192;
    static constexpr int kMaxSwitchSize = 32767;

    explicit TktRotarySwitchPanel(TComponent* owner);
    ~TktRotarySwitchPanel() override;

    TktRotarySwitchPanelLabels& Labels() { return *m_labels; }
    const TktRotarySwitchPanelLabels& Labels() const { return *m_labels; }
    // Copies the label settings of `value` (none: ignored) and arranges the panel.
    void SetLabels(const TktRotarySwitchPanelLabels* value);
    int InnerMargin() const { return m_innerMargin; }
    void SetInnerMargin(int value);
    int NumSwitches() const { return m_numSwitches; }
    // Values below 1 are ignored; above kMaxSwitches raise Exception and change nothing.
    // Outside loading all switches go to 0, without OnChange.
    void SetNumSwitches(int value);
    int OuterMargin() const { return m_outerMargin; }
    void SetOuterMargin(int value);
    TktRotarySwitchPanelParams& PanelParams() { return *m_panelParams; }
    const TktRotarySwitchPanelParams& PanelParams() const { return *m_panelParams; }
    // Copies the six appearance settings of `value` (none: ignored), keeping the panel's own
    // object and handler, then re-configures and arranges once.
    void SetPanelParams(const TktPanel* value);
    const std::string& Setting() const { return m_setting; }
    // A length other than NumSwitches raises Exception and changes nothing. A digit that a
    // switch refuses stops the writing there: the switches before it keep their new positions,
    // Setting tells the positions, and Exception carries the switch's message.
    void SetSetting(const std::string& value);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);
    TktRotarySwitchWrapper& Switches() { return *m_switches; }
    const TktRotarySwitchWrapper& Switches() const { return *m_switches; }
    // Copies the template settings of `value` (none: ignored), then re-configures and
    // arranges once.
    void SetSwitches(const TktRotarySwitchWrapper* value);

    // Raised after a switch changed its position, with the panel as sender and Setting
    // already rewritten.
    TNotifyEvent OnChange;

    // The child switches, entry 0 being switch number 1; Switch(i) raises EListError outside
    // 0 .. SwitchCount() - 1.
    const TList<std::unique_ptr<TktRotarySwitch>>& SwitchList() const { return m_switchList; }
    int SwitchCount() const { return m_switchList.Count(); }
    TktRotarySwitch* Switch(int index) const { return m_switchList.Items(index).get(); }
    const TktSwitchPainter& Painter() const { return *m_painter; }

    // The size the panel takes when it arranges itself, computed now from its settings
    // (NumSwitches, the margins, Spacing, Labels, the size in Switches), window or not. A panel
    // made in code keeps the 200 x 100 of its constructor, its switches unplaced and without
    // the template, until it has a window; this tells its size before, to lay out a form.
    TSize ArrangedSize() const;

    // The geometry of the last arrangement, in client coordinates.
    int SwitchesLeft() const { return m_switchesLeft; }
    int SwitchesTop() const { return m_switchesTop; }
    int SwitchesRight() const { return m_switchesRight; }
    int SwitchesBottom() const { return m_switchesBottom; }
    int NumberAscent() const { return m_numberAscent; }
    // True only while the panel sets its own size.
    bool Arranging() const { return m_arranging; }

    // "0" to "9", "A" to "F" and "a" to "f" give 0 to 15, every other character 0.
    static int HexDigitValue(char c);
    static std::string ZeroSetting(int n);

    void Loaded() override;
    void ChangeScale(int M, int D) override;

protected:
    void CreateWnd() override;
    bool CanResize(int& newWidth, int& newHeight) override;
    void Paint() override;
    void DrawNumbers();
    void DrawSwitchLabel();

    void RebuildSwitches();
    void FreeSwitches();
    void ConfigureSwitches();
    void ArrangeSwitches();
    void ApplySetting(const std::string& text);

private:
    void PaintSwitch(TObject* sender);
    void SwitchChanged(TObject* sender);
    void AppearanceChanged(TObject* sender);
    void TemplateChanged(TObject* sender);
    // Setting rewritten from the positions of the switches, in uppercase digits.
    void RewriteSetting();
    int IndexOfSwitch(const TObject* sender);
    // Places far off any screen, yet with room to add a control's size without overflowing:
    // margins and spacing from a stream may be anything.
    static constexpr int64_t kFarthest = int64_t(1) << 30;
    static int Place(int64_t v);
    // Where the switches go and how large the panel is, for switches of W0 x H0 and N of them,
    // measured with the label font on `canvas`; width and height clipped to the largest control.
    struct TLayout {
        int ascent = 0;
        int64_t top = 0, bottom = 0, left = 0, right = 0, width = 0, height = 0;
    };
    TLayout Layout(TCanvas& canvas, int64_t W0, int64_t H0, int64_t N) const;
    void FitSettingToCount();

    std::unique_ptr<TktRotarySwitchPanelLabels> m_labels;
    std::unique_ptr<TktRotarySwitchPanelParams> m_panelParams;
    std::unique_ptr<TktRotarySwitchWrapper> m_switches;
    TList<std::unique_ptr<TktRotarySwitch>> m_switchList;
    std::unique_ptr<TktSwitchPainter> m_painter;
    int m_innerMargin = 5;
    int m_numSwitches = 4;
    int m_outerMargin = 5;
    std::string m_setting = "0000";
    int m_spacing = 2;
    bool m_arranging = false;
    int m_switchesLeft = 0;
    int m_switchesTop = 0;
    int m_switchesRight = 0;
    int m_switchesBottom = 0;
    int m_numberAscent = 0;
    // Setting already equals the positions in uppercase digits, so a change of one switch
    // rewrites one character; any other write of Setting clears it. It holds only while no
    // switch changed since but the one reported: a child turned without telling the panel (a
    // new mode, Assign, its OnChange hooked elsewhere) makes the next change rewrite it all.
    bool m_settingInStep = false;
    uint64_t m_positionChangesSeen = 0;
    int m_lastChanged = -1; // where the next change is looked for first
};

// Registers the unit's controls, so that form streams read at run time find them by name.
KT_API void RegisterRotarySwitchClasses();

} // namespace kt
