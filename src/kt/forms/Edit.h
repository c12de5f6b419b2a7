#pragma once
// TEdit: a single-line edit box with a sunken border, a caret, selection and the clipboard.
//
// | input                 | effect                                                    |
// | typed text            | replaces the selection (not when ReadOnly; up to MaxLength) |
// | Left / Right          | caret one character; with Shift the selection grows        |
// | Home / End            | caret to the start / end; with Shift the selection grows   |
// | Backspace / Delete    | the selection, or the character before / after the caret   |
// | Ctrl+A                | select all                                                 |
// | Ctrl+C / X / V        | copy / cut / paste through the system clipboard            |
// | press                 | focus, caret to the point (Shift: selection to the point)  |
// | drag                  | selection from the press to the pointer                    |
// | double click          | select all                                                 |
//
// Positions are byte offsets into the UTF-8 text, always on character boundaries (characters as
// the text renderer draws them, see graphics/Utf8.h). The text scrolls so the caret stays
// inside the box. Clicks, caret moves and painting cost the same for a megabyte of text as for
// a word; an edit copies the text once.
#include "kt/Export.h"
#include "kt/controls/CustomControl.h"
#include "kt/graphics/TextAdvances.h"

namespace kt {

class KT_API TEdit : public TCustomControl {
    KT_CLASS(TEdit, TCustomControl)
public:
    static constexpr int BorderWidth = 2;

    explicit TEdit(TComponent* owner);
    ~TEdit() override;

    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool value) { m_autoSelect = value; }

    int SelStart() const { return m_selStart; }
    int SelLength() const { return m_selEnd - m_selStart; }
    void SetSelStart(int value);
    void SetSelLength(int value);
    std::string SelText() const;
    // Replaces the selection with `text`, as typing does.
    void SetSelText(const std::string& text);
    void SelectAll();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // Pixels of text scrolled out on the left.
    int64_t ScrollOffset() const { return m_scroll; }
    // Whether the caret shows now: focused in an active window, in the on phase of its blink.
    bool CaretShown() const;

    void Dispatch(TMessage& message) override;

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void TextInput(const std::string& text) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void DblClick() override;
    void TextChanged() override;
    void DoEnter() override;
    void DoExit() override;

private:
    // Selection as anchor and caret; m_selStart/m_selEnd are their ordered form.
    void Select(int anchor, int caret);
    int PositionAt(int x);
    // The pen positions along the text in the current font, measured again where needed.
    const TTextAdvances& Advances();
    void ScrollToCaret();
    void ReplaceSelection(const std::string& text);
    // Sets a text that differs from the current one only from byte `changedFrom` on.
    void SetTextKeepingSelection(const std::string& text, size_t changedFrom);
    // The caret blinks at the desktop's rate while the box has the focus in an active window;
    // input starts each blink afresh with the caret on.
    void RestartBlink();
    void StopBlink();
    void Blink();

    int m_maxLength = 0;
    bool m_readOnly = false;
    bool m_autoSelect = true;
    int m_anchor = 0;
    int m_caret = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
    int64_t m_scroll = 0;
    bool m_settingText = false;
    size_t m_changedFrom = 0;
    TTextAdvances m_advances;
    // Where the text is to be measured again from; npos when the measures are current.
    size_t m_measureFrom = 0;
    bool m_caretOn = true;
    uint64_t m_blinkTimer = 0; // the event loop's timer; 0 while not blinking
    TimePoint m_blinkSince{};
    CaretBlinkSettings m_blink;
};

} // namespace kt
