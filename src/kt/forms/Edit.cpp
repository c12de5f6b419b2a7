/*
 * A one-line edit box that keeps its caret and selection as byte offsets into UTF-8 text. Keys,
 * mouse and clipboard end in two methods: Select moves the caret and selection, and
 * ReplaceSelection changes the text and then calls Select. Text widths are measured lazily:
 * TextChanged notes from which byte they are out of date, and Advances brings them up to date
 * before hit testing, scrolling or painting. Beside this run the caret's blink timer and the offer
 * of the primary selection, whose text must outlast later changes to the selection or the text.
 */
#include "kt/forms/Edit.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/controls/EventLoop.h"
#include "kt/controls/WindowHost.h"
#include "kt/controls/WindowSystem.h"
#include "kt/graphics/Utf8.h"

#include <algorithm>

namespace kt {

namespace {

// Byte offset of the character after the one at `pos`: in "éa" 0 leads to 2, as é takes two bytes.
// At the end it stays there.
int NextChar(const std::string& s, int pos) {
    if (pos >= int(s.size()))
        return int(s.size());
    size_t next = size_t(pos);
    NextUtf8Char(s, next);
    return int(next);
}

// Steps one byte back and then to the start of the character that byte belongs to: in "aé" 3 leads
// to 1. At 0 it stays there.
int PrevChar(const std::string& s, int pos) {
    return pos <= 0 ? 0 : int(Utf8CharStart(s, size_t(pos - 1)));
}

// The first `count` characters of `s`.
std::string Truncate(const std::string& s, int count) {
    // Counts characters but cuts at a byte offset, so no character is split: one character of "éa"
    // is two bytes.
    size_t pos = 0;
    for (int i = 0; i < count && pos < s.size(); ++i)
        NextUtf8Char(s, pos);
    return s.substr(0, pos);
}

// A paste into one line ends at the first line break.
std::string FirstLine(std::string text) {
    text.erase(
        std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
        text.end());
    return text;
}

// Pixel coordinates near the box are exact; those far outside only need to stay outside.
int ToPixel(int64_t x) {
    // Positions in a long text are 64-bit, and narrowing them unchecked could bring a far one back
    // into the box.
    constexpr int64_t far = 1 << 24;
    return int(std::clamp(x, -far, far));
}

// How far a glyph may ink beyond its advance, generously: characters that far outside the box
// are drawn too, so the box shows exactly what drawing the whole text would.
int64_t InkMargin(const TFontFace* face) {
    // A widest character of 20 and a line height of 16 give a margin of 40 on each side.
    return face ? 2 * int64_t(std::max(face->MaxCharWidth(), face->Ascent() + face->Descent())) : 0;
}

} // namespace

const TClassInfo& TEdit::StaticClass() {
    using C = TEdit;
    // The defaults of Color, Cursor and TabStop repeat what the constructor sets, so a change to
    // one belongs in both places.
    static const auto info = TClassBuilder<C>("TEdit")
                                 .Publish("Align")
                                 .Publish("Anchors")
                                 .Boolean("AutoSelect", &C::AutoSelect, &C::SetAutoSelect, true)
                                 .Publish("Color", int64_t(clWindow))
                                 .Publish("Cursor", int64_t(crIBeam))
                                 .Publish("Enabled")
                                 .Publish("Font")
                                 .Integer("MaxLength", &C::MaxLength, &C::SetMaxLength, 0)
                                 .Publish("ParentColor")
                                 .Publish("ParentFont")
                                 .Publish("ParentShowHint")
                                 .Publish("PopupMenu")
                                 .Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false)
                                 .Publish("ShowHint")
                                 .Publish("TabOrder")
                                 .Publish("TabStop", 1)
                                 .Publish("Text")
                                 .Publish("Visible")
                                 .Event("OnChange", &C::OnChange)
                                 .Publish("OnClick")
                                 .Publish("OnDblClick")
                                 .Publish("OnEnter")
                                 .Publish("OnExit")
                                 .Publish("OnKeyDown")
                                 .Publish("OnKeyPress")
                                 .Publish("OnKeyUp")
                                 .Publish("OnMouseDown")
                                 .Publish("OnMouseMove")
                                 .Publish("OnMouseUp")
                                 .Build();
    return *info;
}

TEdit::TEdit(TComponent* owner) : TCustomControl(owner) {
    m_controlStyle =
        TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque};
    SetColor(clWindow);
    SetCursor(crIBeam);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

TEdit::~TEdit() {
    // The timer's callback holds `this`, so it must not outlive the box.
    StopBlink();
}

bool TEdit::CaretShown() const {
    const TWindowHost* host = Host();
    return m_caretOn && host && host->Active() && Focused();
}

// Shows the caret at once and starts a new blink period, so it stays visible while the user types
// or moves it. Without focus or an active window it only stops the old timer.
void TEdit::RestartBlink() {
    // Read before m_caretOn is set, so a repaint is asked for only when the caret was hidden.
    const bool wasShown = CaretShown();
    StopBlink();
    m_caretOn = true;
    TWindowHost* host = Host();
    if (!host || !host->Active() || !Focused())
        return;
    if (!wasShown)
        Invalidate();
    m_blink = TWindowSystem::Instance().RequirePlatform().CaretBlink();
    // No phase means a caret that does not blink, and so needs no timer.
    if (m_blink.PhaseMs <= 0)
        return;
    TEventLoop& loop = TEventLoop::Instance();
    m_blinkSince = loop.Now();
    m_blinkTimer = loop.SetTimer(std::chrono::milliseconds(m_blink.PhaseMs), [this] { Blink(); });
}

void TEdit::StopBlink() {
    if (m_blinkTimer) {
        TEventLoop::Instance().KillTimer(m_blinkTimer);
        m_blinkTimer = 0;
    }
}

void TEdit::Blink() {
    TEventLoop& loop = TEventLoop::Instance();
    // Resting waits for an "on" phase. With a phase of 500 ms and a timeout of 1000, the tick at
    // 1000 turns the caret on again and the one at 1500 stops the timer.
    const bool tired = m_blink.TimeoutMs > 0 &&
                       loop.Now() - m_blinkSince >= std::chrono::milliseconds(m_blink.TimeoutMs);
    if (tired && m_caretOn) {
        StopBlink(); // after a while without input the caret rests, on, and costs nothing
        return;
    }
    m_caretOn = !m_caretOn;
    Invalidate();
}

void TEdit::SetMaxLength(int value) {
    if (value == m_maxLength)
        return;
    // 0 means no limit. Text already longer than the new limit stays as it is; only later
    // insertions are held to it.
    m_maxLength = value < 0 ? 0 : value;
}

void TEdit::SetReadOnly(bool value) {
    if (value == m_readOnly)
        return;
    m_readOnly = value;
}

// The anchor is the end that stays put while the selection is extended, the caret the end that
// moves. Both are clamped to the text and moved to the start of a character, so callers may pass
// any offsets. In a long enough ASCII text, Select(5, 2) gives a selection from 2 to 5 with the
// caret at 2.
void TEdit::Select(int anchor, int caret) {
    const std::string& text = Text();
    const int size = int(text.size());
    m_anchor = int(Utf8CharStart(text, size_t(std::clamp(anchor, 0, size))));
    m_caret = int(Utf8CharStart(text, size_t(std::clamp(caret, 0, size))));
    const int start = std::min(m_anchor, m_caret), end = std::max(m_anchor, m_caret);
    // Must come before the two assignments below, because it saves the old range.
    if (start != m_selStart || end != m_selEnd)
        KeepPrimarySelection();
    m_selStart = start;
    m_selEnd = end;
    ScrollToCaret();
    Invalidate();
    if (Focused())
        RestartBlink();
}

void TEdit::SetSelStart(int value) {
    Select(value, value);
}

void TEdit::SetSelLength(int value) {
    Select(m_selStart, m_selStart + std::max(0, value));
}

std::string TEdit::SelText() const {
    return Text().substr(size_t(m_selStart), size_t(m_selEnd - m_selStart));
}

void TEdit::SetSelText(const std::string& text) {
    ReplaceSelection(text);
}

void TEdit::SelectAll() {
    // The caret ends up behind the last character, so a long text scrolls to its end.
    Select(0, int(Text().size()));
}

void TEdit::ClearSelection() {
    ReplaceSelection("");
}

void TEdit::CopyToClipboard() {
    // With nothing selected the clipboard keeps what it has.
    if (m_selEnd > m_selStart)
        if (TWindowHost* host = Host())
            host->SetClipboardText(SelText());
}

void TEdit::CutToClipboard() {
    // A read-only box does not cut at all, not even the copying half.
    if (m_readOnly)
        return;
    CopyToClipboard();
    ClearSelection();
}

void TEdit::PasteFromClipboard() {
    if (TWindowHost* host = Host())
        ReplaceSelection(FirstLine(host->ClipboardText()));
}

void TEdit::OfferPrimarySelection() {
    TWindowHost* host = Host();
    // A plain click ends here too: with nothing selected, the earlier offer stays in force.
    if (m_selEnd == m_selStart || !host)
        return;
    // The offer is a function rather than a string, so selecting a long text copies nothing until
    // another program asks for it. One function serves all later offers.
    if (!m_primarySource)
        m_primarySource = std::make_shared<const std::function<std::string()>>(
            [this] { return PrimarySelectionText(); });
    // The new offer follows the current selection, so whatever was saved for the previous one is
    // dropped.
    m_primaryPlace.reset();
    m_primaryKept.reset();
    m_offered = true;
    host->SetPrimarySelection(m_primarySource);
}

// An offer has three stages: it follows the live selection, then remembers a range once the
// selection moves, and finally holds a copy of the text once the text is edited. The latest stage
// reached answers.
std::string TEdit::PrimarySelectionText() const {
    if (m_primaryKept)
        return *m_primaryKept;
    if (m_primaryPlace)
        return Text().substr(size_t(m_primaryPlace->first),
                             size_t(m_primaryPlace->second - m_primaryPlace->first));
    return SelText();
}

void TEdit::KeepPrimarySelection() {
    // Only the first move after an offer is recorded, as later ones start from a selection that
    // was not offered. While the user is extending a selection nothing is saved, because a new
    // offer follows.
    if (m_offered && !m_primaryPlace && !m_primaryKept && !m_selecting)
        m_primaryPlace = std::pair(m_selStart, m_selEnd);
}

// To be called before an edit: the saved offsets refer to the old text and would pick out other
// characters afterwards.
void TEdit::FreezePrimarySelection() {
    KeepPrimarySelection();
    if (m_primaryPlace) {
        m_primaryKept = PrimarySelectionText();
        m_primaryPlace.reset();
    }
}

void TEdit::PastePrimarySelectionAt(int x) {
    TWindowHost* host = Host();
    if (m_readOnly || !host)
        return;
    // Fetched before the caret moves, so an empty primary selection leaves the box's own selection
    // alone.
    const std::string text = FirstLine(host->PrimarySelectionText());
    if (text.empty())
        return;
    const int pos = PositionAt(x);
    Select(pos, pos);
    ReplaceSelection(text);
}

// Typing, pasting, deleting and SetSelText all pass through here, so the read-only and length
// rules are kept in this one place. An empty `text` deletes the selection.
void TEdit::ReplaceSelection(const std::string& text) {
    if (m_readOnly)
        return;
    FreezePrimarySelection();
    std::string insert = text;
    if (m_maxLength > 0) {
        const TTextAdvances& advances = Advances();
        const std::string& current = Text();
        const size_t selected = advances.CharactersBefore(current, size_t(m_selEnd)) -
                                advances.CharactersBefore(current, size_t(m_selStart));
        // The selected characters make room for new ones: with a limit of 10, 8 characters and 3
        // of them selected, 10 - (8 - 3) = 5 may go in. A text already over the limit can give a
        // negative number, which the clamp turns into 0.
        const int64_t room = int64_t(m_maxLength) - int64_t(advances.Characters() - selected);
        insert = Truncate(insert, int(std::clamp<int64_t>(room, 0, m_maxLength)));
    }
    // Nothing to insert and nothing to delete, so OnChange is not raised.
    if (insert.empty() && m_selEnd == m_selStart)
        return;
    // Built in one piece: a megabyte copied once per keystroke, not twice.
    const std::string& current = Text();
    std::string next;
    next.reserve(current.size() - size_t(m_selEnd - m_selStart) + insert.size());
    next.append(current, 0, size_t(m_selStart)).append(insert).append(current, size_t(m_selEnd));
    // Replacing bytes 1 to 3 of "hello" with "XY" gives "hXYlo" and a caret at 1 + 2 = 3.
    const int caret = m_selStart + int(insert.size());
    SetTextKeepingSelection(next, size_t(m_selStart));
    // Comes after the text is set, as Select clamps to the text it finds, which an OnChange
    // handler may have shortened meanwhile.
    Select(caret, caret);
}

// Marks the change as an edit of the box's own, for which TextChanged leaves the caret and
// selection alone, and tells it where the new text first differs.
void TEdit::SetTextKeepingSelection(const std::string& text, size_t changedFrom) {
    m_settingText = true;
    m_changedFrom = changedFrom;
    SetText(text);
    m_settingText = false;
}

// Changes may pile up before the next measuring, and the earliest byte counts: edits at 7 and then
// at 3 leave 3. The value npos stands for "nothing to measure" and loses against any offset.
void TEdit::TextChanged() {
    // Only the first change is the edit box's own; one made by an OnChange handler may be
    // anywhere.
    m_measureFrom = std::min(m_measureFrom, m_settingText ? m_changedFrom : 0);
    m_changedFrom = 0;
    if (!m_settingText) {
        // Text written from outside: the caret goes to the start, and a selection offered
        // before is gone with the text.
        m_primaryPlace.reset();
        m_anchor = m_caret = m_selStart = m_selEnd = 0;
        m_scroll = 0;
    }
    Invalidate();
    // Last, because a handler may write the text again and come back into this method.
    OnChange(this);
}

const TTextAdvances& TEdit::Advances() {
    TCanvas& c = Canvas();
    // The face is looked up from the canvas font, so the control's font goes in first. This also
    // undoes the text colours that the last Paint left in the canvas.
    c.Font().Assign(Font());
    TFontFace* face = c.FontFace();
    // Another face makes every width wrong, so the whole text is measured; otherwise only the part
    // from the first changed byte.
    if (!m_advances.MeasuredIn(face))
        m_advances.Measure(face, Text());
    else if (m_measureFrom != std::string::npos)
        m_advances.Remeasure(Text(), m_measureFrom);
    m_measureFrom = std::string::npos;
    return m_advances;
}

int TEdit::PositionAt(int x) {
    // The reverse of the text origin in Paint: takes off the border and the one-pixel gap, then
    // adds what is scrolled out on the left.
    return int(Advances().Nearest(Text(), int64_t(x) - BorderWidth - 1 + m_scroll));
}

void TEdit::ScrollToCaret() {
    const TTextAdvances& advances = Advances();
    // At least 1, even when the box is narrower than its borders.
    const int64_t inner = std::max(1, Width() - 2 * BorderWidth - 2);
    const int64_t caretX = advances.X(Text(), size_t(m_caret));
    // The caret is one pixel wide and must fit inside: with 100 pixels of room and the caret at
    // 150, the scroll becomes 51 and the caret stands in the last column, 99.
    if (caretX - m_scroll > inner - 1)
        m_scroll = caretX - inner + 1;
    if (caretX < m_scroll)
        m_scroll = caretX;
    const int64_t full = advances.Width();
    // Closes the gap a deletion leaves on the right: if that text shrinks to 120 pixels, the
    // scroll goes back from 51 to 21. A text that fits goes back to 0.
    if (full - m_scroll < inner - 1)
        m_scroll = std::max<int64_t>(0, full - inner + 1);
}

void TEdit::KeyDown(uint16_t& key, TShiftState shift) {
    // Gets `key` by reference, so what it leaves there decides what happens below.
    TCustomControl::KeyDown(key, shift);
    const bool ext = shift.Contains(ssShift);
    const bool ctrl = shift.Contains(ssCtrl);
    const std::string& text = Text();
    // What these keys select is the user's selection.
    const bool selects =
        (ext && (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END)) ||
        (ctrl && key == 'A');
    m_selecting = selects;
    switch (key) {
    case VK_LEFT:
        // Without Shift, an arrow first collapses a selection to its edge on that side and only
        // then moves by characters.
        if (!ext && m_selEnd > m_selStart)
            Select(m_selStart, m_selStart);
        else
            Select(ext ? m_anchor : PrevChar(text, m_caret), PrevChar(text, m_caret));
        break;
    case VK_RIGHT:
        if (!ext && m_selEnd > m_selStart)
            Select(m_selEnd, m_selEnd);
        else
            Select(ext ? m_anchor : NextChar(text, m_caret), NextChar(text, m_caret));
        break;
    case VK_HOME:
        Select(ext ? m_anchor : 0, 0);
        break;
    case VK_END:
        Select(ext ? m_anchor : int(text.size()), int(text.size()));
        break;
    case VK_BACK:
        // Selects the character before the caret and lets ClearSelection delete it. At the start
        // of the text the selection stays empty and nothing happens. A read-only box is left out,
        // or the key would visibly select a character.
        if (m_selEnd == m_selStart && !m_readOnly)
            Select(PrevChar(text, m_caret), m_caret);
        ClearSelection();
        break;
    case VK_DELETE:
        if (ext) {
            CutToClipboard();
            break;
        }
        if (m_selEnd == m_selStart && !m_readOnly)
            Select(m_caret, NextChar(text, m_caret));
        ClearSelection();
        break;
    case VK_INSERT:
        if (ctrl)
            CopyToClipboard();
        else if (ext)
            PasteFromClipboard();
        break;
    case 'A':
        if (ctrl)
            SelectAll();
        break;
    case 'C':
        if (ctrl)
            CopyToClipboard();
        break;
    case 'X':
        if (ctrl)
            CutToClipboard();
        break;
    case 'V':
        if (ctrl)
            PasteFromClipboard();
        break;
    default:
        break;
    }
    m_selecting = false;
    // Offered once the key is handled, when the selection is final.
    if (selects)
        OfferPrimarySelection();
}

void TEdit::TextInput(const std::string& text) {
    // Characters through KeyPress first, so OnKeyPress can see (and drop) single bytes.
    if (text.size() == 1) {
        char c = text[0];
        KeyPress(c);
        // A zero means the handler dropped the character. The cast matters where char is signed: a
        // byte from 0x80 up would otherwise compare as negative and be dropped as a control
        // character.
        if (c == 0 || uint8_t(c) < 0x20)
            return;
        ReplaceSelection(std::string(1, c));
        return;
    }
    ReplaceSelection(text);
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Focus comes before the selection: DoEnter may select the whole text, and the click must have
    // the last word on the caret.
    if (!Focused() && CanFocus())
        SetFocus();
    if (button == mbLeft) {
        const int pos = PositionAt(x);
        if (shift.Contains(ssDouble))
            SelectAll();
        else
            Select(shift.Contains(ssShift) ? m_anchor : pos, pos);
    } else if (button == mbMiddle) {
        PastePrimarySelectionAt(x);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft)
        OfferPrimarySelection();
    TCustomControl::MouseUp(button, shift, x, y);
}

void TEdit::MouseMove(TShiftState shift, int x, int y) {
    if (shift.Contains(ssLeft)) {
        m_selecting = true; // offered at the release
        // The anchor stays where the button went down. A pointer beyond the box reaches hidden
        // characters, and Select scrolls them into view.
        Select(m_anchor, PositionAt(x));
        m_selecting = false;
    }
    TCustomControl::MouseMove(shift, x, y);
}

void TEdit::DblClick() {
    SelectAll();
    TCustomControl::DblClick();
}

void TEdit::DoEnter() {
    if (TWindowHost* host = Host())
        host->StartTextInput();
    RestartBlink();
    if (m_autoSelect)
        SelectAll();
    TCustomControl::DoEnter();
}

void TEdit::DoExit() {
    if (TWindowHost* host = Host())
        host->StopTextInput();
    StopBlink();
    // Paint shows the caret and the highlight only with focus, so both must be wiped now.
    Invalidate();
    TCustomControl::DoExit();
}

void TEdit::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_GETDLGCODE:
        // Claims the arrow keys, which would otherwise move the focus between controls.
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        return;
    case CM_WINDOWACTIVE:
        // RestartBlink checks the focus itself, so a box without it starts no timer when its
        // window becomes active.
        if (message.WParam)
            RestartBlink();
        else
            StopBlink();
        Invalidate();
        return;
    case WM_COPY:
        CopyToClipboard();
        return;
    case WM_CUT:
        CutToClipboard();
        return;
    case WM_PASTE:
        PasteFromClipboard();
        return;
    default:
        TCustomControl::Dispatch(message);
    }
}

void TEdit::Paint() {
    TCanvas& c = Canvas();
    const int w = Width(), h = Height();
    const TTextAdvances& advances = Advances();
    c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    c.FillRect(ClientRect());
    // Measured on a fixed character, so an empty text has a line height too.
    const int textH = c.TextHeight("0");
    // Where the first character of the text would start; negative once the text is scrolled far
    // enough.
    const int64_t x0 = BorderWidth + 1 - m_scroll;
    const int y0 = std::max(BorderWidth, (h - textH) / 2);
    const std::string& text = Text();
    auto penX = [&](size_t pos) { return ToPixel(x0 + advances.X(text, pos)); };
    // Only the characters that can ink the box are drawn, however long the text.
    const int64_t margin = InkMargin(c.FontFace());
    // The box's edges in text coordinates, widened by the margin: with x0 = -97, a margin of 40
    // and a width of 121, the characters from 57 to 258 are drawn.
    const size_t first = advances.CharAt(text, -x0 - margin);
    size_t last = advances.CharAt(text, w - x0 + margin);
    // CharAt gives the start of the last character, so one more step includes it.
    if (last < text.size())
        NextUtf8Char(text, last);
    if (!Enabled())
        c.Font().SetColor(clGrayText);
    c.Brush().SetStyle(bsClear);
    c.TextOut(penX(first), y0, text.substr(first, last - first));
    const bool focused = Focused();
    if (focused && m_selEnd > m_selStart) {
        // The selected part is drawn a second time over the plain text, on the highlight colour,
        // and cut to the visible range.
        c.Brush().SetColor(clHighlight);
        c.FillRect({penX(size_t(m_selStart)), y0, penX(size_t(m_selEnd)), y0 + textH});
        c.Font().SetColor(clHighlightText);
        c.Brush().SetStyle(bsClear);
        const size_t from = std::max(size_t(m_selStart), first);
        const size_t to = std::min(size_t(m_selEnd), last);
        // Fails when the selection lies wholly outside the drawn characters.
        if (from < to)
            c.TextOut(penX(from), y0, text.substr(from, to - from));
    }
    const int cx = penX(size_t(m_caret));
    if (CaretShown()) {
        c.Brush().SetColor(clWindowText);
        c.FillRect({cx, y0, cx + 1, y0 + textH});
    }
    if (focused)
        if (TWindowHost* host = Host()) {
            // The input method places its window by this rectangle, in window coordinates, so it
            // is reported even while the caret is blinked off.
            const TPoint at = ClientToWindow({cx, y0});
            host->SetTextInputCaret({at.X, at.Y, at.X + 1, at.Y + textH});
        }
    // The sunken border last, so text scrolled under it is covered.
    c.Brush().SetColor(clBtnShadow);
    c.FillRect({0, 0, w, 1});
    c.FillRect({0, 0, 1, h});
    c.Brush().SetColor(clBtnHighlight);
    c.FillRect({0, h - 1, w, h});
    c.FillRect({w - 1, 0, w, h});
    c.Brush().SetColor(cl3DDkShadow);
    // The second ring of the border lies one pixel further in, so its ends stop short of the outer
    // one.
    c.FillRect({1, 1, w - 1, 2});
    c.FillRect({1, 1, 2, h - 1});
    c.Brush().SetColor(cl3DLight);
    c.FillRect({1, h - 2, w - 1, h - 1});
    c.FillRect({w - 2, 1, w - 1, h - 1});
    // Clear the inner margin so scrolled text does not show in it.
    c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    c.FillRect({2, 2, 3, h - 2});
    c.FillRect({w - 3, 2, w - 2, h - 2});
}

} // namespace kt
