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
// | middle click          | the primary selection pasted at the point, as typing does  |
//
// What the user selects (a drag or Shift+click, Shift with the caret keys, Ctrl+A, a double
// click) is offered as the primary selection, as X11 and Wayland desktops do; a selection made
// by code or by AutoSelect is not, so tabbing through a form leaves it as it was. While the box
// has the focus, the caret's place as last drawn goes to the platform for an input method.
// Positions are byte offsets into the UTF-8 text, always on character boundaries (characters as
// the text renderer draws them, see graphics/Utf8.h). The text scrolls so the caret stays
// inside the box. Clicks, caret moves and painting cost the same for a megabyte of text as for
// a word; an edit copies the text once.
#include "kt/Export.h"
#include "kt/controls/CustomControl.h"
#include "kt/graphics/TextAdvances.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kt {

/// A single-line edit box with a sunken border, a caret, selection and the clipboard; its text
/// is the control's Text (SetText), and every change of it raises OnChange. Made 121 x 21, in
/// clWindow, a tab stop, with the I-beam cursor. Published: Anchors, AutoSelect, Color, Cursor,
/// Enabled, Font, MaxLength, ParentColor, ParentFont, ParentShowHint, PopupMenu, ReadOnly,
/// ShowHint, TabOrder, TabStop, Text, Visible, OnChange and the mouse and key events.
class KT_API TEdit : public TCustomControl {
    KT_CLASS(TEdit, TCustomControl)
public:
    /// Pixels of the sunken border on each side.
    static constexpr int BorderWidth = 2;

    /// An empty edit box of 121 x 21 owned by `owner`.
    explicit TEdit(TComponent* owner);
    /// Stops the caret's blinking.
    ~TEdit() override;

    /// The most characters typing or pasting leaves in the box; 0 (the default) for no limit.
    /// Values below 0 are stored as 0. Text written by code is not cut.
    ///@{
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int value);
    ///@}
    /// Whether the user's and code's edits of the selection are refused (typing, cutting,
    /// pasting, SetSelText); default false. Code may still write Text, and the selection can be
    /// copied.
    ///@{
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);
    ///@}
    /// Whether the whole text is selected when the box takes the focus; default true.
    ///@{
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool value) { m_autoSelect = value; }
    ///@}

    /// The selection: its first byte and its length in bytes of the UTF-8 text, always on
    /// character boundaries; 0, 0 after a write of Text. SetSelStart puts the caret there with
    /// nothing selected; SetSelLength selects from SelStart (negative counts as 0). Values
    /// beyond the text are clamped to it.
    ///@{
    int SelStart() const { return m_selStart; }
    int SelLength() const { return m_selEnd - m_selStart; }
    void SetSelStart(int value);
    void SetSelLength(int value);
    ///@}
    /// The selected text.
    std::string SelText() const;
    /// Replaces the selection with `text`, as typing does: MaxLength counts, and nothing
    /// happens when ReadOnly; OnChange follows a change.
    void SetSelText(const std::string& text);
    /// Selects the whole text.
    void SelectAll();
    /// Deletes the selected text (OnChange when there was some); nothing when ReadOnly.
    void ClearSelection();
    /// Puts the selected text on the system clipboard (nothing when nothing is selected).
    void CopyToClipboard();
    /// Copies the selection to the clipboard and deletes it; nothing when ReadOnly.
    void CutToClipboard();
    /// Replaces the selection with the clipboard's text up to its first line break, as typing
    /// does; nothing when ReadOnly.
    void PasteFromClipboard();
    /// Pixels of text scrolled out on the left.
    int64_t ScrollOffset() const { return m_scroll; }
    /// Whether the caret shows now: focused in an active window, in the on phase of its blink.
    bool CaretShown() const;

    /// Wants arrows and characters; WM_COPY, WM_CUT, WM_PASTE and WM_CLEAR act on the
    /// selection; the window's activation starts and stops the caret's blinking.
    void Dispatch(TMessage& message) override;

    /// Raised after every change of the text (typing, the clipboard, code writing Text), with
    /// the edit box as sender.
    TNotifyEvent OnChange;

protected:
    /// The border, the text scrolled so that the caret shows, the selection and the caret.
    void Paint() override;
    /// The keys of the table above.
    void KeyDown(uint16_t& key, TShiftState shift) override;
    /// Typed text replaces the selection (not when ReadOnly; up to MaxLength).
    void TextInput(const std::string& text) override;
    /// Focus, and the caret to the point (with Shift the selection to it).
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    /// A drag selects from the press to the pointer.
    void MouseMove(TShiftState shift, int x, int y) override;
    /// The end of a press that selected: the selection is offered as the primary selection.
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    /// Selects all.
    void DblClick() override;
    /// Text written from outside puts the caret at the start; repaints and raises OnChange.
    void TextChanged() override;
    /// Takes text input and starts the caret's blinking; selects all when AutoSelect.
    void DoEnter() override;
    /// Ends text input and stops the blinking.
    void DoExit() override;

private:
    // Selection as anchor and caret; m_selStart/m_selEnd are their ordered form.
    void Select(int anchor, int caret);
    int PositionAt(int x);
    // The pen positions along the text in the current font, measured again where needed.
    const TTextAdvances& Advances();
    void ScrollToCaret();
    void ReplaceSelection(const std::string& text);
    // The user's selection, if any, becomes the desktop's primary selection: its text is asked
    // for when a program pastes it. When the offered selection changes otherwise than by the
    // user's selecting, its place is kept, and its text once the text is about to change.
    void OfferPrimarySelection();
    void KeepPrimarySelection();
    void FreezePrimarySelection();
    std::string PrimarySelectionText() const;
    // The primary selection at the caret's place for client x, as a middle click pastes it.
    void PastePrimarySelectionAt(int x);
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
    // What the platform asks for the primary selection's text; made at the first offer.
    std::shared_ptr<const std::function<std::string()>> m_primarySource;
    bool m_offered = false;   // the selection was offered and is what the source gives
    bool m_selecting = false; // the user extends the selection, which is offered after
    std::optional<std::pair<int, int>> m_primaryPlace; // the offered bytes, once deselected
    std::optional<std::string> m_primaryKept;          // their text, once the text changed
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
