/*
 * Drives a form with a label and an edit box through reading, input, menus, errors and destruction
 * on the headless platform. The tests build a binary stream by hand, keep it in a global string
 * and register it as the resource of the form's class; creating the form through the application
 * then reads it and fills the published fields. Input is queued on the platform and takes effect
 * when the application pumps messages, so a check on its result has to come after the pumping.
 * Forms made this way belong to the application, and the fixture takes the resource away after a
 * test.
 */
#include "kt/forms/Forms.h"
#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Exceptions.h"
#include "kt/platform/headless/HeadlessPlatform.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>

using namespace kt;

namespace {

// Writes a binary form stream by hand: the few value types these forms need.
class TStream {
public:
    // The signature opens the stream once, ahead of the first component; nested components follow
    // without one.
    TStream() { m_data = "TPF0"; }
    // Class name, then component name. Properties come next, and the component stays open until it
    // has had two calls of End.
    TStream& Begin(const std::string& cls, const std::string& name) { return Str(cls).Str(name); }
    // The value goes low byte first: 308 is 0x0134 and is written as 0x34, 0x01. It must fit 16
    // signed bits, since the higher bits are not written.
    TStream& Int(const std::string& prop, int v) {
        Str(prop);
        m_data += char(3); // 16-bit integer
        m_data += char(v & 0xFF);
        m_data += char((v >> 8) & 0xFF);
        return *this;
    }
    TStream& Text(const std::string& prop, const std::string& v) {
        Str(prop);
        m_data += char(6);
        return Str(v);
    }
    // Laid out like Text but tagged as an identifier, so that the reader looks the name up, as a
    // colour constant or as a published method of the form, instead of taking it as a string.
    TStream& Ident(const std::string& prop, const std::string& v) {
        Str(prop);
        m_data += char(7);
        return Str(v);
    }
    // A zero byte stands where the next name's length would be and so ends a list. A component
    // needs two: the first ends its properties, the second its children, even when it has none.
    TStream& End() {
        m_data += char(0);
        return *this;
    }
    const std::string& Data() const { return m_data; }

private:
    // The length takes one byte, so a string here must not exceed 255 bytes. The count is in
    // bytes, not characters.
    TStream& Str(const std::string& s) {
        m_data += char(s.size());
        m_data += s;
        return *this;
    }
    std::string m_data;
};

// The two pointers stay null until the reader finds components of the same names in the stream.
// The components are owned by the form, so nothing here deletes them.
class TTestForm : public TForm {
    KT_CLASS(TTestForm, TForm)
public:
    using TForm::TForm;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    int clicks = 0;
    // Counts before it throws, so a test can tell that the handler ran although it never returns
    // normally.
    void Label1Click(TObject*) {
        ++clicks;
        throw Exception("boom");
    }
};

// These names are the link to the stream: the component names there must match the fields, and the
// OnClick identifier must match the method. The information is built on the first call and kept
// for the whole run.
const TClassInfo& TTestForm::StaticClass() {
    static const auto info = TClassBuilder<TTestForm>("TTestForm")
                                 .Field("Label1", &TTestForm::Label1)
                                 .Field("Edit1", &TTestForm::Edit1)
                                 .Method("Label1Click", &TTestForm::Label1Click)
                                 .Build();
    return *info;
}

// Global because RegisterResource is handed a pointer to these bytes, which must stay good after
// Make has returned.
std::string g_stream;

// The form's first End closes just its properties; the label and the edit box then follow as its
// children, and the last End closes that list. The label is given no width or height, which leaves
// its size to its caption.
std::string FormStream(int textHeight) {
    TStream s;
    s.Begin("TTestForm", "TestForm")
        .Int("Left", 10)
        .Int("Top", 20)
        .Int("Width", 308)
        .Int("Height", 127)
        .Text("Caption", "Test")
        .Ident("Color", "clBtnFace")
        .Int("PixelsPerInch", 96)
        .Int("TextHeight", textHeight)
        .End();
    s.Begin("TLabel", "Label1")
        .Int("Left", 8)
        .Int("Top", 8)
        .Text("Caption", "Name")
        .Ident("OnClick", "Label1Click")
        .End()
        .End();
    s.Begin("TEdit", "Edit1")
        .Int("Left", 8)
        .Int("Top", 40)
        .Int("Width", 100)
        .Int("TabOrder", 0)
        .End()
        .End();
    s.End();
    return s.Data();
}

class Forms : public testing_support::HeadlessAppTest {
protected:
    // The test that registers a broken stream uses the same resource name, so this clears that one
    // as well.
    void TearDown() override {
        HeadlessAppTest::TearDown();
        UnregisterResource("TTESTFORM");
    }
    // A textHeight of 0 stores the height measured here, which leaves the layout unscaled. Another
    // value makes the reader scale the controls by measured height over stored height. The
    // resource name is the class name in capitals.
    TTestForm* Make(int textHeight = 0) {
        g_stream = FormStream(textHeight ? textHeight : MeasuredTextHeight());
        RegisterResource("TTESTFORM", reinterpret_cast<const unsigned char*>(g_stream.data()),
                         g_stream.size());
        TTestForm* form = nullptr;
        Application->CreateForm(form);
        return form;
    }
    // The stream sets no font, so a bare form with the default font measures the same as the form
    // under test.
    int MeasuredTextHeight() {
        TForm probe(nullptr);
        return probe.MeasureTextHeight();
    }
};

// The stored 308 x 127 is the outer size: the headless window frame takes 8 and 27 pixels of it,
// leaving a client area of 300 x 100. The window exists once the form is created but stays hidden
// until it is shown.
TEST_F(Forms, ReadsItsStreamIntoFieldsWithOuterSizeAndAutoSizedLabel) {
    TTestForm* f = Make();
    ASSERT_NE(f->Label1, nullptr);
    ASSERT_NE(f->Edit1, nullptr);
    EXPECT_EQ(Application->MainForm(), f);
    EXPECT_EQ(f->ClientWidth(), 300);
    EXPECT_EQ(f->ClientHeight(), 100);
    EXPECT_TRUE(f->HandleAllocated());
    EXPECT_FALSE(platform->Find(Window(f))->Visible);
    EXPECT_EQ(platform->Find(Window(f))->Spec.Title, "Test");
    EXPECT_EQ(f->Label1->Width(), f->Label1->Canvas().TextWidth("Name"));
    EXPECT_GT(f->Label1->Height(), 0);
    EXPECT_EQ(f->Edit1->Text(), "");
    ShowAndPump(f);
    EXPECT_TRUE(platform->Find(Window(f))->Visible);
    EXPECT_EQ(f->ActiveControl(), f->Edit1); // the first tab stop
}

// The stored text height is twice the real one, so positions and sizes are halved: 8 becomes 4, 40
// becomes 20 and 100 becomes 50. The form then reports the height measured here.
TEST_F(Forms, ControlsAreScaledWhenTheFontMeasuresAnotherTextHeight) {
    const int actual = MeasuredTextHeight();
    TTestForm* f = Make(actual * 2);
    EXPECT_EQ(f->Edit1->Left(), 4);
    EXPECT_EQ(f->Edit1->Top(), 20);
    EXPECT_EQ(f->Edit1->Width(), 50);
    EXPECT_EQ(f->TextHeight(), actual);
}

TEST_F(Forms, EditBoxTypesSelectsAndUsesTheClipboard) {
    TTestForm* f = Make();
    ShowAndPump(f);
    TEdit* e = f->Edit1;
    WindowId w = Window(f);
    EXPECT_TRUE(platform->Find(w)->TextInput);
    // Backspace leaves "hell", Delete at the start leaves "ell", and the J typed there makes
    // "Jell".
    platform->Type(w, "hello");
    platform->Key(w, VK_BACK);
    platform->Key(w, VK_HOME);
    platform->Key(w, VK_DELETE);
    platform->Type(w, "J");
    Application->ProcessMessages();
    EXPECT_EQ(e->Text(), "Jell");
    platform->Key(w, VK_END);
    platform->Key(w, VK_LEFT, kModShift);
    platform->Key(w, VK_LEFT, kModShift);
    platform->Key(w, 'C', kModCtrl);
    Application->ProcessMessages();
    EXPECT_EQ(e->SelText(), "ll");
    EXPECT_EQ(platform->ClipboardText(), "ll");
    // Cutting the selected "ll" leaves "Je"; pasting at the start gives "llJe".
    platform->Key(w, 'X', kModCtrl);
    platform->Key(w, VK_HOME);
    platform->Key(w, 'V', kModCtrl);
    Application->ProcessMessages();
    EXPECT_EQ(e->Text(), "llJe");
    platform->Key(w, 'A', kModCtrl);
    platform->Type(w, "é");
    Application->ProcessMessages();
    EXPECT_EQ(e->Text(), "é");
    platform->Key(w, VK_BACK);
    Application->ProcessMessages();
    EXPECT_EQ(e->Text(), ""); // one character, two bytes
}

TEST_F(Forms, LongTextScrollsToKeepTheCaretInside) {
    TTestForm* f = Make();
    ShowAndPump(f);
    platform->Type(Window(f), std::string(60, 'W'));
    Application->ProcessMessages();
    EXPECT_GT(f->Edit1->ScrollOffset(), 0);
    platform->Key(Window(f), VK_HOME);
    Application->ProcessMessages();
    EXPECT_EQ(f->Edit1->ScrollOffset(), 0);
}

TEST_F(Forms, ClickFocusesTheEditAndPlacesTheCaret) {
    TTestForm* f = Make();
    f->Edit1->SetText("abc");
    // Without a tab stop the box does not get the focus when the form is shown, so the focus found
    // later must come from the click.
    f->Edit1->SetTabStop(false);
    ShowAndPump(f);
    EXPECT_NE(f->ActiveControl(), f->Edit1);
    // Five pixels from the right edge lies well past the end of "abc", so the caret lands behind
    // the last character, at 3.
    TPoint p = f->Edit1->ClientToWindow({f->Edit1->Width() - 5, 5});
    platform->Click(Window(f), MouseButtonId::Left, p.X, p.Y);
    Application->ProcessMessages();
    EXPECT_EQ(f->ActiveControl(), f->Edit1);
    EXPECT_EQ(f->Edit1->SelStart(), 3);
}

TEST_F(Forms, ExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    TTestForm* f = Make();
    ShowAndPump(f);
    TPoint p = f->Label1->ClientToWindow({1, 1});
    platform->Click(Window(f), MouseButtonId::Left, p.X, p.Y);
    // The second click is already queued when the first handler throws; a count of 2 and two
    // messages show that the exception did not stop the loop.
    platform->Click(Window(f), MouseButtonId::Left, p.X, p.Y);
    Application->Run(); // headless: returns when no event is left
    EXPECT_EQ(f->clicks, 2);
    ASSERT_EQ(platform->Messages().size(), 2u);
    EXPECT_EQ(platform->Messages()[0].Text, "boom");
}

TEST_F(Forms, RightClickOpensThePopupAndAQueuedClickPicksAnItem) {
    TTestForm* f = Make();
    auto* menu = NewComponent<TPopupMenu>(f);
    auto* item = NewComponent<TMenuItem>(f);
    item->SetCaption("First");
    menu->Add(item);
    int picked = 0;
    struct THandler : TObject {
        int* count;
        void Pick(TObject*) { ++*count; }
    } handler;
    handler.count = &picked;
    item->OnClick = TNotifyEvent::Make(&handler, &THandler::Pick);
    f->Edit1->SetPopupMenu(menu);
    ShowAndPump(f);
    TPoint p = f->Edit1->ClientToWindow({5, 5});
    platform->Click(Window(f), MouseButtonId::Right, p.X, p.Y);
    // The menu opens at the pointer; its first item is a few pixels below.
    platform->Click(Window(f), MouseButtonId::Left, p.X + 10, p.Y + 8);
    Application->ProcessMessages();
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(menu->PopupComponent(), f->Edit1);
}

// The menu opened by a right click is open when the queue runs dry: the test finds the item
// by its caption there and clicks it where it is drawn, whatever the menu's place and font.
TEST_F(Forms, ATestFindsAMenuItemByItsCaptionOnceTheMenuIsOpen) {
    TTestForm* f = Make();
    auto* menu = NewComponent<TPopupMenu>(f);
    struct THandler : TObject {
        std::vector<std::string> picked;
        void Pick(TObject* sender) { picked.push_back(static_cast<TMenuItem*>(sender)->Caption()); }
    } handler;
    for (const char* caption : {"Cut", "Copy", "Paste"}) {
        auto* item = NewComponent<TMenuItem>(f);
        item->SetCaption(caption);
        item->OnClick = TNotifyEvent::Make(&handler, &THandler::Pick);
        menu->Add(item);
    }
    EXPECT_EQ(menu->IndexOf("Paste"), 2);
    EXPECT_EQ(menu->IndexOf("paste"), -1);
    EXPECT_TRUE(menu->ItemRect(1).IsEmpty()); // closed
    f->Edit1->SetPopupMenu(menu);
    ShowAndPump(f);
    int dry = 0;
    // Runs when no event is left, which is when the menu is waiting for a choice. The click it
    // queues picks the item and closes the menu, and the count of 1 at the end shows that one call
    // was enough.
    platform->WhenDry = [&] {
        ++dry;
        if (!menu->IsOpen())
            return;
        const TRect r = menu->ItemRect(menu->IndexOf("Copy"));
        platform->Click(Window(f), MouseButtonId::Left, (r.Left + r.Right) / 2,
                        (r.Top + r.Bottom) / 2);
    };
    const TPoint p = f->Edit1->ClientToWindow({f->Edit1->Width() - 2, 5});
    platform->Click(Window(f), MouseButtonId::Right, p.X, p.Y);
    Application->ProcessMessages();
    // The callback refers to locals of this test, so it is removed before they go out of scope.
    platform->WhenDry = nullptr;
    EXPECT_EQ(handler.picked, std::vector<std::string>{"Copy"});
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(dry, 1);
}

TEST_F(Forms, ClosingTheMainFormEndsTheLoop) {
    TTestForm* f = Make();
    ShowAndPump(f);
    platform->RequestClose(Window(f));
    // Queued behind the close request; Run has to return all the same.
    platform->Key(Window(f), 'A');
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
}

// A form freed by the application raises OnDestroy while it is still the user's form with its
// controls, then drops what is bound to it: the handler its stream named is gone.
TEST_F(Forms, FreedFormRaisesOnDestroyWholeAndDropsItsHandlers) {
    TTestForm* f = Make();
    ShowAndPump(f);
    bool whole = false;
    f->OnDestroy = [&](TObject* sender) {
        // The cast succeeds only while the derived part of the form is alive, so it proves that
        // the event comes before the destructor of TTestForm has run.
        auto* form = dynamic_cast<TTestForm*>(sender);
        whole = form && form->Edit1 && form->ComponentCount() == 2;
    };
    // A copy held outside the form. It must become unassigned when the form it is bound to goes,
    // or calling it would reach a dead object.
    const TNotifyEvent click = f->Label1->OnClick;
    ASSERT_TRUE(click.Assigned());
    Application->DestroyForms();
    EXPECT_TRUE(whole);
    EXPECT_FALSE(click.Assigned());
    click(nullptr); // calls nothing
}

TEST_F(Forms, BadStreamRaisesTheReadersErrorAndLeavesNoForm) {
    g_stream = "TPF0\x09TTestForm\x08TestForm\x05Bogus\x03\x01";
    RegisterResource("TTESTFORM", reinterpret_cast<const unsigned char*>(g_stream.data()),
                     g_stream.size());
    // Starts as a non-null value, so that the null found afterwards shows that CreateForm resets
    // the variable even when reading fails.
    TTestForm* f = reinterpret_cast<TTestForm*>(1);
    EXPECT_THROW(Application->CreateForm(f), EReadError);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), 0);
}

// An exception that escapes the program's body becomes the program name, a colon and the message
// on stderr, with 1 as the exit code.
TEST(Program, ReportsOneLineAndExitCodeOne) {
    testing::internal::CaptureStderr();
    int code = RunProgram("Demo", [] { throw ENoDisplay("no display: set DISPLAY"); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Demo: no display: set DISPLAY\n");
}

} // namespace
