// The edit box holding a megabyte of text: clicks, keys, the clipboard and painting must behave
// as with a short text. The text is "é" and then only "x", so where each character lies follows
// from two glyph advances of the font.
#include "kt/forms/Edit.h"
#include "kt/graphics/FontFace.h"
#include "support/HeadlessWindow.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kt {
namespace {

constexpr size_t kSize = size_t(1) << 20;
constexpr int kWidth = 180;
constexpr int kWideWidth = 700;
constexpr int kHeight = 48;
constexpr int kLeft = 10;
constexpr int kTop = 10;

class EditLongText : public testing_support::HeadlessWindowTest {
protected:
    void SetUp() override {
        HeadlessWindowTest::SetUp();
        top->SetBounds(0, 0, 2 * kLeft + kWideWidth, 2 * kTop + 2 * kHeight + 5);
        edit = NewComponent<TEdit>(top.get());
        edit->SetBounds(kLeft, kTop, kWidth, kHeight);
        edit->SetParent(top.get());
        TFontFace* face = TFontFace::Find(edit->Font());
        ASSERT_NE(face, nullptr);
        eAdvance = face->Glyph(U'\u00E9').Advance;
        xAdvance = face->Glyph(U'x').Advance;
        yAdvance = face->Glyph(U'y').Advance;
        // Clicks one pixel into a character's left or right edge fall in its halves.
        ASSERT_GE(xAdvance, 3);
        ASSERT_GE(eAdvance, 3);
        text = "\xC3\xA9" + std::string(kSize - 2, 'x');
        Show();
    }

    // Character i of the text: its first byte, the byte after it and its pen position.
    size_t Start(size_t i) const { return i == 0 ? 0 : i + 1; }
    size_t End(size_t i) const { return i + 2; }
    int64_t Left(size_t i) const { return i == 0 ? 0 : eAdvance + int64_t(i - 1) * xAdvance; }
    int64_t Right(size_t i) const { return eAdvance + int64_t(i) * xAdvance; }
    size_t Characters() const { return kSize - 1; }
    int64_t TextWidth() const { return Right(Characters() - 1); }
    int Inner() const { return kWidth - 2 * TEdit::BorderWidth - 2; }
    // The scroll that shows the end of a text this wide at the right edge.
    int64_t EndScroll(int64_t width) const { return width - Inner() + 1; }
    // The box's x for a pen position of the text, as scrolled now.
    int64_t BoxX(int64_t penX) const {
        return TEdit::BorderWidth + 1 + penX - edit->ScrollOffset();
    }

    void Focus() {
        edit->SetFocus();
        Pump();
    }
    void Key(uint16_t key, uint16_t modifiers = 0) {
        platform.Key(Window(), key, modifiers);
        Pump();
    }
    void Click(int64_t boxX, uint16_t modifiers = 0) {
        platform.Click(Window(), MouseButtonId::Left, kLeft + int(boxX), kTop + kHeight / 2,
                       modifiers);
        Pump();
    }
    // A box's pixels, row by row.
    std::vector<std::vector<uint8_t>> BoxPixels(const TEdit* box) {
        const PixelView v = platform.Pixels(Window());
        std::vector<std::vector<uint8_t>> rows;
        for (int y = box->Top(); y < box->Top() + box->Height(); ++y) {
            const uint8_t* row = v.Data + size_t(y) * size_t(v.Stride) + size_t(box->Left()) * 3;
            rows.emplace_back(row, row + size_t(box->Width()) * 3);
        }
        return rows;
    }
    // Whether the narrow box shows, between its inner margins, the pixels the wide one shows
    // `offset` columns further right.
    static bool SameInside(const std::vector<std::vector<uint8_t>>& narrow,
                           const std::vector<std::vector<uint8_t>>& wide, int offset) {
        const size_t from = TEdit::BorderWidth + 1, to = narrow[0].size() / 3 - from;
        for (size_t y = 0; y < narrow.size(); ++y)
            if (!std::equal(narrow[y].begin() + long(from * 3), narrow[y].begin() + long(to * 3),
                            wide[y].begin() + long((from + size_t(offset)) * 3)))
                return false;
        return true;
    }

    TEdit* edit = nullptr;
    std::string text;
    int eAdvance = 0, xAdvance = 0, yAdvance = 0;
};

TEST_F(EditLongText, AClickPutsTheCaretBesideTheCharacterUnderThePointer) {
    edit->SetText(text);
    Focus();
    struct Case {
        bool atEnd;      // the view after End, or after Home
        size_t fromEdge; // the character counted from that end of the text
        bool rightHalf;  // clicked in its right half
    };
    const Case cases[] = {
        {false, 0, false}, {false, 0, true},   {false, 1, false}, {false, 1, true},
        {false, 17, true}, {false, 20, false}, {true, 0, true},   {true, 0, false},
        {true, 1, true},   {true, 12, false},  {true, 20, true},
    };
    for (const Case& c : cases) {
        Key(c.atEnd ? VK_END : VK_HOME);
        ASSERT_EQ(edit->ScrollOffset(), c.atEnd ? EndScroll(TextWidth()) : 0);
        const size_t i = c.atEnd ? Characters() - 1 - c.fromEdge : c.fromEdge;
        const int64_t x = c.rightHalf ? Right(i) - 1 : Left(i) + 1;
        Click(BoxX(x));
        EXPECT_EQ(size_t(edit->SelStart()), c.rightHalf ? End(i) : Start(i))
            << (c.atEnd ? "from the end, " : "from the start, ") << "character " << c.fromEdge
            << (c.rightHalf ? ", right half" : ", left half");
        EXPECT_EQ(edit->SelLength(), 0);
    }
}

TEST_F(EditLongText, ClicksBeyondTheTextAndDraggingOverItSelect) {
    edit->SetText(text);
    Focus();
    Key(VK_END);
    Click(kWidth - 3); // right of the last character, in the margin
    EXPECT_EQ(size_t(edit->SelStart()), kSize);
    Click(BoxX(Left(Characters() - 5) + 1), kModShift);
    EXPECT_EQ(size_t(edit->SelStart()), Start(Characters() - 5));
    EXPECT_EQ(size_t(edit->SelStart() + edit->SelLength()), kSize);
    Click(BoxX(Left(Characters() - 3) + 1), kModDouble);
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(size_t(edit->SelLength()), kSize);
    Key(VK_END);
    const int y = kTop + kHeight / 2;
    const int from = kLeft + int(BoxX(Right(Characters() - 2) - 1));
    const int to = kLeft + int(BoxX(Left(Characters() - 9) + 1));
    platform.MouseDown(Window(), MouseButtonId::Left, from, y);
    platform.MouseMove(Window(), to, y, kModLeft);
    platform.MouseUp(Window(), MouseButtonId::Left, to, y);
    Pump();
    EXPECT_EQ(size_t(edit->SelStart()), Start(Characters() - 9));
    EXPECT_EQ(size_t(edit->SelLength()), End(Characters() - 2) - Start(Characters() - 9));
}

TEST_F(EditLongText, KeysMoveSelectAndTypeAtEitherEnd) {
    edit->SetText(text);
    Focus();
    Key(VK_END);
    EXPECT_EQ(size_t(edit->SelStart()), kSize);
    Key(VK_HOME, kModShift);
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(size_t(edit->SelLength()), kSize);
    EXPECT_EQ(edit->ScrollOffset(), 0);
    Key(VK_RIGHT);
    EXPECT_EQ(size_t(edit->SelStart()), kSize);
    EXPECT_EQ(edit->SelLength(), 0);
    Key(VK_LEFT, kModShift);
    Key(VK_LEFT, kModShift);
    EXPECT_EQ(edit->SelLength(), 2);
    platform.Type(Window(), "yy");
    Pump();
    EXPECT_EQ(edit->Text().size(), kSize);
    EXPECT_EQ(edit->Text().substr(kSize - 3), "xyy");
    EXPECT_EQ(size_t(edit->SelStart()), kSize);
    EXPECT_EQ(edit->ScrollOffset(), EndScroll(TextWidth() - 2 * xAdvance + 2 * yAdvance));
    Key(VK_BACK);
    Key(VK_BACK);
    platform.Type(Window(), "xx");
    Pump();
    EXPECT_EQ(edit->Text(), text);
    EXPECT_EQ(edit->ScrollOffset(), EndScroll(TextWidth()));
    Key(VK_HOME);
    Key(VK_DELETE);
    Key(VK_RIGHT, kModShift);
    EXPECT_EQ(edit->SelLength(), 1);
    platform.Type(Window(), "\xC3\xA9");
    Pump();
    EXPECT_EQ(edit->Text().substr(0, 3), "\xC3\xA9x");
    EXPECT_EQ(edit->Text().size(), kSize - 1);
    Key(VK_END);
    EXPECT_EQ(edit->ScrollOffset(), EndScroll(TextWidth() - xAdvance));
}

TEST_F(EditLongText, AMegabytePastedAtEitherEndIsMeasuredWhole) {
    platform.SetClipboardText(text);
    Focus();
    Key('V', kModCtrl);
    EXPECT_EQ(edit->Text(), text);
    EXPECT_EQ(size_t(edit->SelStart()), kSize);
    EXPECT_EQ(edit->ScrollOffset(), EndScroll(TextWidth()));
    Key(VK_HOME);
    Key('V', kModCtrl);
    EXPECT_EQ(edit->Text().size(), 2 * kSize);
    EXPECT_EQ(size_t(edit->SelStart()), kSize);
    EXPECT_EQ(edit->ScrollOffset(), EndScroll(TextWidth()));
    Key(VK_END);
    EXPECT_EQ(edit->ScrollOffset(), EndScroll(2 * TextWidth()));
    Click(BoxX(2 * TextWidth() - xAdvance + 1));
    EXPECT_EQ(size_t(edit->SelStart()), 2 * kSize - 1);
}

TEST_F(EditLongText, MaxLengthCountsTheCharactersOfAMegabyte) {
    edit->SetText(text);
    edit->SetMaxLength(int(Characters()) + 1);
    Focus();
    Key(VK_END);
    platform.Type(Window(), "\xC3\xA9y");
    Pump();
    EXPECT_EQ(edit->Text().size(), kSize + 2);
    EXPECT_EQ(edit->Text().substr(kSize), "\xC3\xA9");
}

TEST_F(EditLongText, WhatShowsOfAMegabyteIsWhatAWideBoxShowsOfTheSameCharacters) {
    // A box wide enough for a short text draws all of it; inside its border, the narrow box must
    // show the same pixels where it shows the same characters with the same caret and selection.
    // The italic "f" inks far right of its advance, the italic "j" far left of it; boxes of
    // widths that differ by each pixel of an advance put characters at every place across their
    // edges.
    const struct {
        const char* font;
        int height;
        bool italic;
        char filler;
    } cases[] = {{"MS Sans Serif", -11, false, 'W'},
                 {"DejaVu Serif", -36, true, 'f'},
                 {"DejaVu Serif", -36, true, 'j'}};
    constexpr size_t kShort = 40;
    auto* wide = NewComponent<TEdit>(top.get());
    wide->SetBounds(kLeft, kTop + kHeight + 5, kWideWidth, kHeight);
    wide->SetParent(top.get());
    const std::string head = "\xC3\xA9";
    auto show = [&](TEdit* box, const std::string& s, bool atEnd) {
        box->SetText(s);
        box->SetFocus();
        Pump();
        Key(atEnd ? VK_END : VK_HOME);
        Key(atEnd ? VK_LEFT : VK_RIGHT);
        Key(atEnd ? VK_LEFT : VK_RIGHT, kModShift);
        Key(atEnd ? VK_LEFT : VK_RIGHT, kModShift);
        return BoxPixels(box);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + ", " + c.filler);
        TFont font;
        font.SetName(c.font);
        font.SetHeight(c.height);
        font.SetStyle(c.italic ? TFontStyles().Include(fsItalic) : TFontStyles());
        edit->SetFont(font);
        wide->SetFont(font);
        TFontFace* face = TFontFace::Find(font);
        ASSERT_NE(face, nullptr);
        const int64_t advance = face->Glyph(char32_t(c.filler)).Advance;
        const int64_t eWidth = face->Glyph(U'\u00E9').Advance;
        ASSERT_LT(eWidth + int64_t(kShort) * advance, kWideWidth - 10);
        const std::string megabyte = head + std::string(kSize - 2, c.filler);
        const auto headPicture = show(wide, head + std::string(kShort, c.filler), false);
        const auto tailPicture = show(wide, std::string(kShort, c.filler), true);
        for (int width = kWidth; width < kWidth + advance; ++width) {
            SCOPED_TRACE(width);
            edit->SetWidth(width);
            EXPECT_TRUE(SameInside(show(edit, megabyte, false), headPicture, 0));
            const auto end = show(edit, megabyte, true);
            // How much further right the wide box draws the last characters.
            const int64_t offset =
                edit->ScrollOffset() - eWidth - int64_t(kSize - 2 - kShort) * advance;
            ASSERT_GE(offset, 0);
            EXPECT_TRUE(SameInside(end, tailPicture, int(offset)));
        }
    }
}

} // namespace
} // namespace kt
