// The edit box and the desktop's primary selection (what the user selects is offered, a middle
// click pastes it) and the caret's place told to the platform, on the headless platform.
#include "kt/forms/Forms.h"
#include "kt/platform/headless/HeadlessPlatform.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kt;

namespace {

// The tests play mouse and keyboard input into a shown form with two edit boxes, let the
// application process it, and compare box text, caret and the headless platform's primary
// selection. The fixture gives A the focus and B a known text, "abcdef", and turns text positions
// into window points, so a test can aim a click between two characters. Input is sent first and
// takes full effect after the message pump has run. Steps within a test build on each other,
// because focus, caret and selection carry over from one to the next.
class EditPrimarySelection : public testing_support::HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Application->CreateForm(form);
        form->SetBounds(0, 0, 300, 120);
        a = Edit("A", 10);
        b = Edit("B", 50);
        a->SetText("hello world");
        b->SetText("abcdef");
        ShowAndPump(form); // A has the focus, all of it selected: not offered
    }
    TEdit* Edit(const std::string& name, int top) {
        auto* e = NewComponent<TEdit>(form);
        e->SetName(name);
        e->SetParent(form);
        e->SetBounds(10, top, 200, 21);
        return e;
    }
    void Pump() { Application->ProcessMessages(); }
    // The window point of the caret's place before byte `pos` of the edit box's text.
    TPoint At(TEdit* e, size_t pos) {
        // The text begins one pixel inside the border, so `pos` 0 gives BorderWidth + 1 and each
        // further byte adds the measured width of the text before it. There is no term for
        // scrolled text: the point is right only while the text fits the 200 pixel box.
        const int x = TEdit::BorderWidth + 1 + e->Canvas().TextWidth(e->Text().substr(0, pos));
        return e->ClientToWindow({x, e->Height() / 2});
    }
    void Press(MouseButtonId button, TPoint p, uint16_t modifiers = 0) {
        platform->MouseDown(Window(form), button, p.X, p.Y, modifiers);
    }
    void Release(MouseButtonId button, TPoint p, uint16_t modifiers = 0) {
        platform->MouseUp(Window(form), button, p.X, p.Y, modifiers);
    }

    TForm* form = nullptr;
    TEdit* a = nullptr;
    TEdit* b = nullptr;
};

TEST_F(EditPrimarySelection, WhatTheUserSelectsIsOfferedAndNothingElse) {
    const WindowId w = Window(form);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string offered; // empty: nothing offered
    };
    // The cases run in this order on the same box and depend on it. Tab brings the focus to B, the
    // drag leaves the anchor at 1, and Shift+click at 6 extends from there to "bcdef". Home then
    // moves the anchor to 0, two steps right give "ab", and Shift+End stretches the same selection
    // to "abcdef".
    const Case cases[] = {
        {"the AutoSelect of Tab", [&] { platform->Key(w, VK_TAB); }, ""},
        {"a selection by code", [&] { b->SetSelLength(3); }, ""},
        {"a plain click", [&] { platform->Click(w, MouseButtonId::Left, At(b, 2).X, At(b, 2).Y); },
         ""},
        {"a drag",
         [&] {
             Press(MouseButtonId::Left, At(b, 1));
             platform->MouseMove(w, At(b, 4).X, At(b, 4).Y, kModLeft);
             Release(MouseButtonId::Left, At(b, 4));
         },
         "bcd"},
        {"Shift+click",
         [&] { platform->Click(w, MouseButtonId::Left, At(b, 6).X, At(b, 6).Y, kModShift); },
         "bcdef"},
        {"Shift with the caret keys",
         [&] {
             platform->Key(w, VK_HOME);
             platform->Key(w, VK_RIGHT, kModShift);
             platform->Key(w, VK_RIGHT, kModShift);
         },
         "ab"},
        {"Shift+End", [&] { platform->Key(w, VK_END, kModShift); }, "abcdef"},
        {"Ctrl+A",
         [&] {
             // A fresh text makes the expected offer differ from the "abcdef" of the case before.
             b->SetText("xyz");
             platform->Key(w, 'A', kModCtrl);
         },
         "xyz"},
        {"a double click",
         [&] {
             b->SetText("double");
             platform->Click(w, MouseButtonId::Left, At(b, 1).X, At(b, 1).Y);
             // The second click carries the double flag itself; the platform is told of it rather
             // than timing the two clicks.
             platform->Click(w, MouseButtonId::Left, At(b, 1).X, At(b, 1).Y, kModDouble);
         },
         "double"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = platform->PrimarySelectionOffers();
        // Plants a foreign text, so that a case which offers nothing must leave it in place. The
        // count is read before this call, so the check below also relies on planting not counting
        // as an offer.
        platform->SetPrimarySelectionText("elsewhere");
        c.act();
        Pump();
        // Taken once, however many steps made the selection.
        EXPECT_EQ(platform->PrimarySelectionOffers(), before + (c.offered.empty() ? 0 : 1));
        EXPECT_EQ(platform->PrimarySelectionText(), c.offered.empty() ? "elsewhere" : c.offered);
    }
}

TEST_F(EditPrimarySelection, TheOfferedTextOutlivesItsSelectionAndItsBox) {
    const WindowId w = Window(form);
    platform->Key(w, VK_TAB); // to B
    platform->Key(w, VK_HOME);
    platform->Key(w, VK_RIGHT, kModShift);
    platform->Key(w, VK_RIGHT, kModShift);
    // The click collapses the selection and puts the caret at 4, so the typed X lands between
    // "abcd" and "ef" while the offer stays "ab".
    platform->Click(w, MouseButtonId::Left, At(b, 4).X, At(b, 4).Y); // selects nothing
    platform->Type(w, "X");
    Application->ProcessMessages();
    EXPECT_EQ(b->Text(), "abcdXef");
    EXPECT_EQ(platform->PrimarySelectionText(), "ab");
    platform->Click(w, MouseButtonId::Middle, At(a, 0).X, At(a, 0).Y);
    Application->ProcessMessages();
    EXPECT_EQ(a->Text(), "abhello world");
    // Typing over the offered selection keeps what it was.
    platform->Key(w, 'A', kModCtrl);
    // Z replaces the whole selected text, so "abhello world" can no longer be read from the box
    // when the check below asks for it.
    platform->Type(w, "Z");
    Application->ProcessMessages();
    EXPECT_EQ(platform->PrimarySelectionText(), "abhello world");
    // A selection whose box is gone is no more.
    delete a;
    EXPECT_EQ(platform->PrimarySelectionText(), "");
}

TEST_F(EditPrimarySelection, MiddleClickPastesOneLineAtThePointAsTypingDoes) {
    const WindowId w = Window(form);
    platform->SetPrimarySelectionText("XY\nsecond line");
    const TPoint p = At(b, 3);
    platform->Click(w, MouseButtonId::Middle, p.X, p.Y);
    Pump();
    EXPECT_EQ(form->ActiveControl(), b);
    // Only the part before the line break is inserted: "abc" + "XY" + "def". The caret ends behind
    // it, at 3 + 2 = 5.
    EXPECT_EQ(b->Text(), "abcXYdef");
    EXPECT_EQ(b->SelStart(), 5);
    EXPECT_EQ(b->SelLength(), 0);
    EXPECT_EQ(a->Text(), "hello world");

    // The text now has 8 characters, so a limit of 9 leaves room for one: of "XY" only the X goes
    // in at the front.
    b->SetMaxLength(9);
    platform->Click(w, MouseButtonId::Middle, At(b, 0).X, p.Y);
    Pump();
    EXPECT_EQ(b->Text(), "XabcXYdef");

    // Nothing to paste, or a box that refuses edits: the text and the caret stay.
    b->SetMaxLength(0);
    // The caret is set to 2 while the clicks below aim at 6, so a refused paste that still moved
    // the caret would show.
    b->SetSelStart(2);
    // Each pass has one reason to refuse: first a writable box with nothing to paste, then a
    // read-only box with a text on offer.
    for (const bool readOnly : {false, true}) {
        b->SetReadOnly(readOnly);
        platform->SetPrimarySelectionText(readOnly ? "Z" : "");
        platform->Click(w, MouseButtonId::Middle, At(b, 6).X, p.Y);
        Pump();
        EXPECT_EQ(b->Text(), "XabcXYdef");
        EXPECT_EQ(b->SelStart(), 2);
    }
}

TEST_F(EditPrimarySelection, TheCaretsPlaceGoesToThePlatformWhileTheBoxHasTheFocus) {
    const WindowId w = Window(form);
    // Looks the window up again on each call, since the caret's record changes with every pump.
    auto caret = [&] { return platform->Find(w)->TextCaret; };
    platform->Key(w, VK_END);
    Pump();
    const TPoint end = At(a, a->Text().size());
    EXPECT_EQ(caret().X, end.X);
    EXPECT_EQ(caret().W, 1);
    EXPECT_GT(caret().H, 0);
    // Top can be compared with the caret's window coordinates because the box sits directly on the
    // form.
    EXPECT_GE(caret().Y, a->Top());
    EXPECT_LE(caret().Y + caret().H, a->Top() + a->Height());
    platform->Key(w, VK_TAB); // to B, all of it selected: the caret at its end
    Pump();
    EXPECT_EQ(caret().X, At(b, b->Text().size()).X);
    EXPECT_GE(caret().Y, b->Top());
    platform->Key(w, VK_HOME);
    Pump();
    EXPECT_EQ(caret().X, At(b, 0).X);
}

} // namespace
