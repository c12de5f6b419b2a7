// Writing components: what is held and what is not, in which order; and reading it back.
#include "TestClasses.h"
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"

#include <gtest/gtest.h>

using namespace kt;
using namespace kt::test;

namespace {

// The raw pointers refer to components owned by form and are valid as long as it lives. Moving a
// Built leaves the objects where they are, so pointers and handlers stay good. The second form is
// kept because sw2's handler points to it.
struct Built {
    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>(nullptr);
    std::unique_ptr<TTestForm> other = std::make_unique<TTestForm>(nullptr);
    TTestSwitch* sw1;
    TTestSwitch* sw2;
    TTestMenu* menu;
};

Built MakeForm() {
    Built b;
    TTestForm& form = *b.form;
    form.SetName("Form1");
    form.SetWidth(400);
    form.SetHeight(300);
    form.textHeight = 13;
    b.sw1 = NewComponent<TTestSwitch>(&form);
    b.sw1->SetName("Switch1");
    b.sw1->SetParentComponent(&form);
    b.sw1->SetOnChange(TNotifyEvent::Make(&form, &TTestForm::SwitchChange));
    // Comes after the name, so the log entry reads "Switch1.SwitchMode=1".
    b.sw1->SetSwitchMode(tmHexadecimal);
    b.sw1->Settings().SetCaption("Hi");
    b.menu = NewComponent<TTestMenu>(&form);
    b.menu->SetName("Menu1");
    b.sw1->SetPopupMenu(b.menu);
    // The form owns Switch2 while Switch1 is its parent, so the stream nests it inside Switch1 and
    // not directly under the form.
    b.sw2 = NewComponent<TTestSwitch>(&form);
    b.sw2->SetName("Switch2");
    b.sw2->SetParentComponent(b.sw1);
    // Set before sw2 gets its handler, so the change adds nothing to other->calls.
    b.sw2->SetPosition(3);
    // This colour has no name, so the text holds it as a decimal number: 0x123456 is 1193046.
    b.sw2->SetBackgroundColor(0x123456);
    b.sw2->Settings().Font().SetStyle(TFontStyles().Include(fsBold).Include(fsStrikeOut));
    b.sw2->Settings().SetRatio(1.5);
    // A handler of an object that is not the root cannot be named in a stream.
    b.sw2->SetOnChange(TNotifyEvent::Make(b.other.get(), &TTestForm::SwitchChange));
    return b;
}

// Font values that are written even for an untouched font. Style is left out because the two
// switches differ in it.
const char* kFont = "    Settings.Font.Charset = DEFAULT_CHARSET\n"
                    "    Settings.Font.Color = clWindowText\n"
                    "    Settings.Font.Height = -11\n"
                    "    Settings.Font.Name = 'MS Sans Serif'\n";

} // namespace

// Compares the whole text, so a missing line, an extra one or a changed order fails. Left, Top,
// Pen and Brush are absent because they are at their defaults, and Switch2 has no OnChange because
// its handler belongs to another form.
TEST(Writer, HoldsWhatDiffersFromDefaultsInDeclarationOrder) {
    Built b = MakeForm();
    std::string text = ObjectBinaryToText(WriteComponentToStream(b.form.get()));
    std::string nestedFont = kFont;
    // Deepens the indentation from four to six spaces for the nested switch. Stepping six past
    // each match skips the spaces just inserted; searching again from the same place would find
    // them forever.
    for (size_t p = 0; (p = nestedFont.find("    ", p)) != std::string::npos; p += 6)
        nestedFont.replace(p, 4, "      ");
    std::string expected = std::string("object Form1: TTestForm\n"
                                       "  Width = 400\n"
                                       "  Height = 300\n"
                                       "  TextHeight = 13\n"
                                       "  object Switch1: TTestSwitch\n"
                                       "    Width = 30\n"
                                       "    Height = 50\n"
                                       "    OnChange = SwitchChange\n"
                                       "    SwitchMode = tmHexadecimal\n") +
                           kFont +
                           "    Settings.Font.Style = []\n"
                           "    Settings.Caption = 'Hi'\n"
                           "    PopupMenu = Menu1\n"
                           "    TabStop = True\n"
                           "    object Switch2: TTestSwitch\n"
                           "      Width = 30\n"
                           "      Height = 50\n"
                           "      BackgroundColor = 1193046\n"
                           "      Position = 3\n" +
                           nestedFont +
                           "      Settings.Font.Style = [fsBold, fsStrikeOut]\n"
                           "      Settings.Ratio = 1.5\n"
                           "      TabStop = True\n"
                           "    end\n"
                           "  end\n"
                           "  object Menu1: TTestMenu\n"
                           "  end\n"
                           "end\n";
    EXPECT_EQ(text, expected);
}

// TabStop's stream default is false while the switch's constructor sets it true: false is not
// written, and such a switch reads back with TabStop true.
TEST(Writer, AValueEqualToTheDefaultIsNotWritten) {
    Built b = MakeForm();
    b.sw2->SetTabStop(false);
    // Going from 3 to 0 is a real change, so this calls the handler on b.other, which must still
    // be alive.
    b.sw2->SetPosition(0);
    TTestForm copy(nullptr);
    ReadComponentFromStream(WriteComponentToStream(b.form.get()), &copy);
    EXPECT_TRUE(copy.Switch2->TabStop());
    EXPECT_FALSE(IsStoredProp(*b.sw2, "Position"));
    EXPECT_TRUE(IsStoredProp(*b.sw2, "Width"));               // no default: always written
    EXPECT_FALSE(IsStoredProp(*b.sw2, "Settings.Font.Size")); // never: Height holds it
}

// Compares binary streams, not objects. Switch2's foreign handler is already missing from the
// first stream, so its loss does not make the second differ.
TEST(Writer, WhatItWritesReadsBackToTheSameStream) {
    Built b = MakeForm();
    std::string first = WriteComponentToStream(b.form.get());
    TTestForm copy(nullptr);
    ReadComponentFromStream(first, &copy);
    ASSERT_NE(copy.Switch2, nullptr);
    EXPECT_EQ(copy.textHeight, 13);
    EXPECT_EQ(copy.Switch2->Parent(), copy.Switch1);
    // The stream holds only the method's name, which is bound to the form being read: the handler
    // belongs to copy, not to the original form.
    EXPECT_EQ(copy.Switch1->OnChange(), TNotifyEvent::Make(&copy, &TTestForm::SwitchChange));
    EXPECT_EQ(WriteComponentToStream(&copy), first);
}

TEST(PropAccess, PropertiesByNameAndPath) {
    TTestSwitch sw(nullptr);
    SetEnumProp(sw, "SwitchMode", "tmHexadecimal");
    EXPECT_EQ(sw.SwitchMode(), tmHexadecimal);
    SetEnumProp(sw, "Settings.Font.Color", "clBtnShadow");
    // The path is written in lower case here to show that names are matched without regard to
    // case.
    EXPECT_EQ(GetEnumProp(sw, "settings.font.color"), "clBtnShadow");
    SetOrdProp(sw, "Settings.Font.Height", -20);
    EXPECT_EQ(sw.Settings().Font().Height(), -20);
    SetStrProp(sw, "Settings.Caption", "x");
    EXPECT_EQ(GetStrProp(sw, "Settings.Caption"), "x");
    EXPECT_EQ(GetEnumProp(sw, "BackgroundColor"), "clBtnFace");
    // Four ways to fail with the same exception: an unknown name, a string read as a number, an
    // unknown enumerator, and a path that goes on through a property that is no object.
    EXPECT_THROW(GetOrdProp(sw, "Nothing"), EPropertyError);
    EXPECT_THROW(GetOrdProp(sw, "Settings.Caption"), EPropertyError);
    EXPECT_THROW(SetEnumProp(sw, "SwitchMode", "tmOctal"), EPropertyError);
    EXPECT_THROW(GetOrdProp(sw, "TabStop.X"), EPropertyError);
}

TEST(Writer, PenAndBrushStreamTheirStylesAndReadBack) {
    const char* text = "object Form1: TTestForm\n"
                       "  object Switch1: TTestSwitch\n"
                       "    Settings.Pen.Color = clRed\n"
                       "    Settings.Pen.Style = psClear\n"
                       "    Settings.Pen.Width = 2\n"
                       "    Settings.Brush.Color = clBtnFace\n"
                       "    Settings.Brush.Style = bsDiagCross\n"
                       "  end\n"
                       "end\n";
    TTestForm form(nullptr);
    ReadComponentFromStream(ObjectTextToBinary(text), &form);
    ASSERT_NE(form.Switch1, nullptr);
    // Refers to the settings inside the switch just read, so the changes made further down show up
    // when the form is written again.
    TTestSettings& s = form.Switch1->Settings();
    EXPECT_EQ(s.Pen().Style(), psClear);
    EXPECT_EQ(s.Pen().Width(), 2);
    EXPECT_EQ(s.Brush().Style(), bsDiagCross); // read after the colour, which makes it solid
    const std::string written = ObjectBinaryToText(WriteComponentToStream(&form));
    // Looks for the five lines as one block, which also checks their order; the surrounding lines,
    // such as the font's, are left open. A failure prints the whole text.
    EXPECT_NE(written.find("    Settings.Pen.Color = clRed\n"
                           "    Settings.Pen.Style = psClear\n"
                           "    Settings.Pen.Width = 2\n"
                           "    Settings.Brush.Color = clBtnFace\n"
                           "    Settings.Brush.Style = bsDiagCross\n"),
              std::string::npos)
        << written;
    s.Pen().SetColor(clBlack);
    s.Pen().SetStyle(psSolid);
    s.Pen().SetWidth(1);
    // The colour goes first here too, since setting it makes the brush solid.
    s.Brush().SetColor(clWhite);
    s.Brush().SetStyle(bsSolid); // every value at its default: nothing written
    // Searches for the prefix alone, so any single pen value still written would fail the test.
    EXPECT_EQ(ObjectBinaryToText(WriteComponentToStream(&form)).find("Settings.Pen"),
              std::string::npos);
    EXPECT_EQ(ObjectBinaryToText(WriteComponentToStream(&form)).find("Settings.Brush"),
              std::string::npos);
}
