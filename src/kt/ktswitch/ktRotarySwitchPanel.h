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

/// A bevelled row of NumSwitches rotary switches, numbered from 1 and captioned, whose value
/// Setting holds one hexadecimal digit per switch, first switch first. Writing Setting turns
/// the switches; turning one rewrites Setting and raises OnChange. The panel takes the size of
/// its content (margins, numbers, caption, switches) whenever it arranges itself, and refuses
/// other size changes; ArrangedSize() tells that size before it has a window.
///
/// The child switches are made anew from Switches (the template) and Setting whenever the
/// window is made, NumSwitches changes or a settings object changes: settings made on a child
/// are lost then. Published for form streams, in this order: Labels, InnerMargin, NumSwitches,
/// OnChange, OuterMargin, PanelParams, Setting, Spacing, Switches; then Enabled,
/// ParentShowHint, PopupMenu, ShowHint, TabOrder, Visible, OnContextPopup.
class KT_API TktRotarySwitchPanel : public TCustomControl {
    KT_CLASS(TktRotarySwitchPanel, TCustomControl)
public:
    /// The most switches a panel holds: far more than a row on any screen, few enough to lay
    /// out and make at once.
    static constexpr int kMaxSwitches = 8192;
    /// The largest width or height a child switch gets; the template's size is clamped to
    /// 0 .. kMaxSwitchSize for the children.
    static constexpr int kMaxSwitchSize = 32767;

    /// An opaque panel of four decimal switches at "0000", 200 x 100 until it arranges itself
    /// on its window. `owner` frees it.
    explicit TktRotarySwitchPanel(TComponent* owner);
    /// Frees the settings objects, the switches and the painter.
    ~TktRotarySwitchPanel() override;

    /// The label settings: font, caption and its place, the numbers. A change of one arranges
    /// the panel again. SetLabels copies the settings of `value` (none: ignored) into the
    /// panel's own object and arranges the panel.
    ///@{
    TktRotarySwitchPanelLabels& Labels() { return *m_labels; }
    const TktRotarySwitchPanelLabels& Labels() const { return *m_labels; }
    void SetLabels(const TktRotarySwitchPanelLabels* value);
    ///@}
    /// Pixels between the numbers or the caption and the switches; default 5, always stored.
    /// A change arranges the panel again.
    ///@{
    int InnerMargin() const { return m_innerMargin; }
    void SetInnerMargin(int value);
    ///@}
    /// How many switches the panel shows; default 4. Values below 1 are ignored; above
    /// kMaxSwitches raise Exception and change nothing. Outside loading a change makes the
    /// switches anew, all at 0, Setting that many "0"s, without OnChange.
    ///@{
    int NumSwitches() const { return m_numSwitches; }
    void SetNumSwitches(int value);
    ///@}
    /// Pixels around the content, inside the frame; default 5, always stored. A change
    /// arranges the panel again.
    ///@{
    int OuterMargin() const { return m_outerMargin; }
    void SetOuterMargin(int value);
    ///@}
    /// The frame: border style and colours (FaceColor is also behind the switches). A change
    /// of one re-configures the switches and arranges the panel. SetPanelParams copies the six
    /// settings of `value` (none: ignored), keeping the panel's own object and handler, then
    /// re-configures and arranges once.
    ///@{
    TktRotarySwitchPanelParams& PanelParams() { return *m_panelParams; }
    const TktRotarySwitchPanelParams& PanelParams() const { return *m_panelParams; }
    void SetPanelParams(const TktPanel* value);
    ///@}
    /// The panel's value: one hexadecimal digit per switch, first switch first; default
    /// "0000". It keeps what was written: `SetSetting("12ab")` turns the switches to 1, 2, 10,
    /// 11 and Setting() stays "12ab", lower case and all (any other character is a switch at 0
    /// and stays too), until a switch turns: then it is rebuilt from every switch's position
    /// in upper case ("12AC").
    ///
    /// Writing an equal string (case counting) does nothing. A length other than NumSwitches
    /// raises Exception ("... Number of digits must match number of switches") and changes
    /// nothing. Otherwise the switches turn one after the other, and OnChange is raised once
    /// for each switch that turned, with Setting telling the positions so far. A digit that a
    /// switch refuses (above 9 on a decimal panel) stops the writing there: the switches
    /// before it keep their new positions, Setting tells the positions, and Exception carries
    /// the switch's message. While a form stream is read the value is only stored.
    ///@{
    const std::string& Setting() const { return m_setting; }
    void SetSetting(const std::string& value);
    ///@}
    /// Pixels between two switches; default 2. A change arranges the panel again.
    ///@{
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);
    ///@}
    /// The template of every switch: mode, size, cursor, arrow keys. A change of one
    /// re-configures the switches (each back at its digit of Setting; a digit the new mode
    /// refuses becomes 0) and arranges the panel. SetSwitches copies the settings of `value`
    /// (none: ignored), then re-configures and arranges once; a failure takes them back.
    ///@{
    TktRotarySwitchWrapper& Switches() { return *m_switches; }
    const TktRotarySwitchWrapper& Switches() const { return *m_switches; }
    void SetSwitches(const TktRotarySwitchWrapper* value);
    ///@}

    /// Raised after a switch changed its position (a click, a key, a write of Setting: once per
    /// switch turned), with the panel as sender and Setting already rewritten. Not raised by
    /// NumSwitches or a new mode, which put the switches to 0.
    TNotifyEvent OnChange;

    /// The child switches, entry 0 being switch number 1; Switch(i) raises EListError outside
    /// 0 .. SwitchCount() - 1. They exist from the first NumSwitches write or window on, but
    /// are placed and configured only on a window, and the panel makes them anew whenever its
    /// window is made, NumSwitches changes or a settings object changes: a setting made on a
    /// child is lost then; set Switches instead.
    ///@{
    const TList<std::unique_ptr<TktRotarySwitch>>& SwitchList() const { return m_switchList; }
    int SwitchCount() const { return m_switchList.Count(); }
    TktRotarySwitch* Switch(int index) const { return m_switchList.Items(index).get(); }
    ///@}
    /// The one painter all the switches draw with.
    const TktSwitchPainter& Painter() const { return *m_painter; }

    /// The size the panel takes when it arranges itself, computed now from its settings
    /// (NumSwitches, the margins, Spacing, Labels, the size in Switches), window or not. A panel
    /// made in code keeps the 200 x 100 of its constructor, its switches unplaced and without
    /// the template, until it has a window; this tells its size before, to lay out a form.
    TSize ArrangedSize() const;

    /// The geometry of the last arrangement, in client coordinates (0 before the first): the
    /// left edge of the first switch, the top of every switch, just right of the last switch,
    /// just below the switches, and the ascent of the label font (the numbers' line).
    ///@{
    int SwitchesLeft() const { return m_switchesLeft; }
    int SwitchesTop() const { return m_switchesTop; }
    int SwitchesRight() const { return m_switchesRight; }
    int SwitchesBottom() const { return m_switchesBottom; }
    int NumberAscent() const { return m_numberAscent; }
    ///@}
    /// True only while the panel sets its own size.
    bool Arranging() const { return m_arranging; }

    /// "0" to "9", "A" to "F" and "a" to "f" give 0 to 15, every other character 0.
    static int HexDigitValue(char c);
    /// `n` characters "0" (none for n below 1).
    static std::string ZeroSetting(int n);

    /// After a form stream is read: makes the switches, arranges the panel and sets the
    /// switches from Setting (raising OnChange for each that turns).
    void Loaded() override;
    /// Scales the margins, Spacing, the label font and the template's size by M / D.
    void ChangeScale(int M, int D) override;

protected:
    /// Makes the window, then the switches anew from Switches and Setting, and arranges.
    void CreateWnd() override;
    /// True only while the panel arranges itself: every other size change is refused.
    bool CanResize(int& newWidth, int& newHeight) override;
    /// Face and bevel, numbers, caption; nothing while loading. The switches draw themselves.
    void Paint() override;
    /// The numbers "1" to NumSwitches, each centred over its switch.
    void DrawNumbers();
    /// The caption at the place Labels.LabelPosition gives.
    void DrawSwitchLabel();

    /// Frees the switches and makes NumSwitches new ones, then ConfigureSwitches.
    void RebuildSwitches();
    /// Frees every switch.
    void FreeSwitches();
    /// On a window: sets the painter up and gives every switch the template, its digit of
    /// Setting, the panel's handlers and the panel as parent.
    void ConfigureSwitches();
    /// On a window with a parent, not while loading: places the switches and sets the panel's
    /// size to its content; then repaints.
    void ArrangeSwitches();
    /// On a window: turns switch i to digit i of `text`, raising OnChange per switch turned.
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

/// Registers TktRotarySwitch and TktRotarySwitchPanel by class name, so that form streams read
/// at run time find them even where no field of the form names their class. Calling it again
/// does no harm.
KT_API void RegisterRotarySwitchClasses();

} // namespace kt
