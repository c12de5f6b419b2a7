// Forms as windows: the frame of each border style, where Position puts them, WindowState, and
// what a resize does to their controls.
#include "kt/classes/ClassBuilder.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/Reader.h"
#include "kt/classes/Writer.h"
#include "kt/forms/Forms.h"
#include "kt/platform/headless/HeadlessPlatform.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

using namespace kt;

namespace {

// A form class whose FormResize handler only counts. A test connects it with OnResize = FormResize
// in its text; without that line resizes stays 0.
class TWinForm : public TForm {
    KT_CLASS(TWinForm, TForm)
public:
    using TForm::TForm;
    int resizes = 0;
    void FormResize(TObject*) { ++resizes; }
    TControl* Child(const std::string& name) { return static_cast<TControl*>(FindComponent(name)); }
};

// Built once, on the first call. FormResize is entered by name because the stream holds a handler
// only as text.
const TClassInfo& TWinForm::StaticClass() {
    static const auto info =
        TClassBuilder<TWinForm>("TWinForm").Method("FormResize", &TWinForm::FormResize).Build();
    return *info;
}

// At namespace scope because RegisterResource gets a pointer into it, which has to stay valid
// after Make returns.
std::string g_stream;

// The form in the text form: the root's own lines, then whatever children follow.
std::string Text(const std::string& properties, const std::string& children = "") {
    // With the default frame of 8 x 27 this outer size leaves a client area of 406 x 225, the
    // figures later tests count from.
    return "object WinForm: TWinForm\n  Left = 256\n  Top = 156\n  Width = 414\n  Height = 252\n" +
           properties + children + "end\n";
}

class FormWindow : public testing_support::HeadlessAppTest {
protected:
    void TearDown() override {
        HeadlessAppTest::TearDown();
        UnregisterResource("TWINFORM");
    }
    // Turns the text into a binary stream, registers it under the class name in upper case and
    // lets Application create the form from it. The first form made this way becomes the main
    // form.
    TWinForm* Make(const std::string& text) {
        g_stream = ObjectTextToBinary(text);
        RegisterResource("TWINFORM", reinterpret_cast<const unsigned char*>(g_stream.data()),
                         g_stream.size());
        TWinForm* form = nullptr;
        Application->CreateForm(form);
        return form;
    }
    const HeadlessPlatform::Window& Platform(TForm* f) { return *platform->Find(Window(f)); }
};

struct StyleCase {
    const char* style;
    int clientWidth; // of a form of 414 x 252
    int clientHeight;
    bool resizable;
    bool decorated;
    WindowRole role;
    uint8_t buttons;
};

class BorderStyles : public FormWindow, public testing::WithParamInterface<StyleCase> {};

// Compares three views of one frame: the form's client size, the window specification and the size
// hints. A user resize then checks that the form follows what the hints allow.
TEST_P(BorderStyles, GiveTheFrameTheHintsAndTheWindowType) {
    const StyleCase& c = GetParam();
    TWinForm* f = Make(Text("  BorderStyle = " + std::string(c.style) + "\n"));
    ShowAndPump(f);
    EXPECT_EQ(f->ClientWidth(), c.clientWidth);
    EXPECT_EQ(f->ClientHeight(), c.clientHeight);
    const auto& w = Platform(f);
    EXPECT_EQ(w.Spec.ClientWidth, c.clientWidth);
    EXPECT_EQ(w.Spec.ClientHeight, c.clientHeight);
    EXPECT_EQ(w.Spec.Resizable, c.resizable);
    EXPECT_EQ(w.Spec.Decorated, c.decorated);
    EXPECT_EQ(w.Spec.Role, c.role);
    EXPECT_EQ(w.Spec.TitleButtons, c.buttons);
    const HeadlessPlatform::SizeHints pinned{c.clientWidth, c.clientHeight, c.clientWidth,
                                             c.clientHeight};
    // A lower bound of 1 x 1, and zeros for no upper bound: the resize below still adds 40 to the
    // height.
    const HeadlessPlatform::SizeHints down{1, 1, 0, 0};
    EXPECT_EQ(platform->Hints(Window(f)), c.resizable ? down : pinned);
    // The user can resize only a resizable window, and not below 1 x 1.
    platform->UserResize(Window(f), 0, c.clientHeight + 40);
    Application->ProcessMessages();
    // The request is for width 0, which a resizable window raises to 1. For bsSizeable the client
    // area goes from 406 x 225 to 1 x 265.
    EXPECT_EQ(f->ClientWidth(), c.resizable ? 1 : c.clientWidth);
    EXPECT_EQ(f->ClientHeight(), c.clientHeight + (c.resizable ? 40 : 0));
    // For bsSizeable the difference is 414 - 406 = 8, so after the resize Width has to be 9.
    EXPECT_EQ(f->Width() - f->ClientWidth(), 414 - c.clientWidth); // the frame stays
}

constexpr uint8_t kAllButtons = kTitleClose | kTitleMinimize | kTitleMaximize;

// The client sizes are 414 x 252 less the frame: 6 x 25 for bsSingle and bsDialog, 8 x 27 for
// bsSizeable. The tool windows keep those side widths but lose 4 less in height: 6 x 21 and 8 x
// 23. The form text names no border icons, so the button masks come from the default ones as the
// style limits them.
INSTANTIATE_TEST_SUITE_P(
    FormWindow, BorderStyles,
    testing::Values(StyleCase{"bsNone", 414, 252, false, false, WindowRole::Normal, 0},
                    StyleCase{"bsSingle", 408, 227, false, true, WindowRole::Normal,
                              kTitleClose | kTitleMinimize},
                    StyleCase{"bsSizeable", 406, 225, true, true, WindowRole::Normal, kAllButtons},
                    StyleCase{"bsDialog", 408, 227, false, true, WindowRole::Dialog, kTitleClose},
                    StyleCase{"bsToolWindow", 408, 231, false, true, WindowRole::Tool, kTitleClose},
                    StyleCase{"bsSizeToolWin", 406, 229, true, true, WindowRole::Tool,
                              kTitleClose}),
    [](const auto& info) { return std::string(info.param.style); });

TEST(FormFrame, BorderIconsChooseTheButtons) {
    using S = TFormBorderStyle;
    // The style cuts down what the icons ask for: bsSingle drops maximise, bsDialog keeps only
    // close and bsNone keeps nothing. In the third row biHelp adds no bit.
    const struct {
        S style;
        TBorderIcons icons;
        uint8_t buttons;
    } cases[] = {
        {S::bsSizeable, {biSystemMenu}, kTitleClose},
        {S::bsSizeable, {biMinimize, biMaximize}, 0}, // no buttons without the system menu
        {S::bsSizeable, {biSystemMenu, biMaximize, biHelp}, kTitleClose | kTitleMaximize},
        {S::bsSingle, {biSystemMenu, biMinimize, biMaximize}, kTitleClose | kTitleMinimize},
        {S::bsDialog, {biSystemMenu, biMinimize, biMaximize}, kTitleClose},
        {S::bsNone, {biSystemMenu, biMinimize, biMaximize}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormFrame(c.style, c.icons).TitleButtons, c.buttons)
            << int(c.style) << " " << c.icons.Bits();
}

TEST_F(FormWindow, ReadsTheWindowPropertiesAndWritesThemBack) {
    TWinForm* f = Make(Text("  BorderIcons = [biSystemMenu, biHelp]\n"
                            "  BorderStyle = bsDialog\n"
                            "  Position = poOwnerFormCenter\n"
                            "  WindowState = wsMinimized\n"));
    EXPECT_EQ(f->BorderIcons(), (TBorderIcons{biSystemMenu, biHelp}));
    EXPECT_EQ(f->BorderStyle(), TFormBorderStyle::bsDialog);
    EXPECT_EQ(f->Position(), TPosition::poOwnerFormCenter);
    EXPECT_EQ(f->WindowState(), TWindowState::wsMinimized);
    const std::string text = ObjectBinaryToText(WriteComponentToStream(f));
    EXPECT_NE(text.find("BorderIcons = [biSystemMenu, biHelp]"), std::string::npos) << text;
    EXPECT_NE(text.find("WindowState = wsMinimized"), std::string::npos) << text;
}

// The outer 414 x 252 stays, so losing the frame makes the client area grow from 406 x 225 to that
// size. Both dimensions change together and must raise one resize, not two.
TEST_F(FormWindow, ABorderStyleChangedAtRunTimeKeepsTheOuterSize) {
    TWinForm* f = Make(Text("  OnResize = FormResize\n"));
    ShowAndPump(f);
    const int resizes = f->resizes;
    f->SetBorderStyle(TFormBorderStyle::bsNone);
    Application->ProcessMessages();
    EXPECT_EQ(f->BoundsRect(), Bounds(256, 156, 414, 252));
    EXPECT_EQ(f->ClientWidth(), 414);
    EXPECT_EQ(Platform(f).Spec.ClientHeight, 252);
    EXPECT_FALSE(Platform(f).Spec.Decorated);
    EXPECT_FALSE(Platform(f).Spec.Resizable);
    EXPECT_EQ(f->resizes, resizes + 1);
    // (410, 250) lies outside the old client area of 406 x 225, so painting limited to the old
    // size would miss it.
    EXPECT_EQ(platform->PixelAt(Window(f), 410, 250), 0xF0F0F0u); // the new area is painted
}

struct PositionCase {
    const char* position;
    TPoint mainForm; // a main form of 414 x 252 on a screen of 1000 x 700
    TPoint second;   // a second form of 200 x 100, owned by the main form
};

class Positions : public FormWindow, public testing::WithParamInterface<PositionCase> {};

TEST_P(Positions, PlaceTheWindowWhenItIsShown) {
    const PositionCase& c = GetParam();
    platform->SetScreenSize(1000, 700);
    const std::string position = "  Position = " + std::string(c.position) + "\n";
    TWinForm* f = Make(Text(position));
    // Owned by the main form, which gives poOwnerFormCenter a form to centre on.
    auto* second = NewComponent<TForm>(f);
    second->SetBounds(30, 40, 200, 100);
    second->SetPosition(f->Position());
    // The main form is shown first: the second may centre on it, and the window manager's diagonal
    // follows the order of showing.
    ShowAndPump(f);
    second->Show();
    Application->ProcessMessages();
    EXPECT_EQ(Point(f->Left(), f->Top()), c.mainForm);
    EXPECT_EQ(Point(second->Left(), second->Top()), c.second);
    EXPECT_EQ(f->Width(), 414);
    EXPECT_EQ(Platform(f).Spec.Left, c.mainForm.X);
    EXPECT_EQ(Platform(f).Spec.Top, c.mainForm.Y);
    EXPECT_EQ(Platform(second).Spec.Left, c.second.X);
}

// Centring 414 x 252 on 1000 x 700 gives (1000 - 414) / 2 = 293 and (700 - 252) / 2 = 224; the
// second form gets 400 and 300. Centred on the main form it lands there too, 293 + (414 - 200) / 2
// = 400 and 224 + (252 - 100) / 2 = 300, because the main form is itself in the middle.
INSTANTIATE_TEST_SUITE_P(
    FormWindow, Positions,
    testing::Values(PositionCase{"poDesigned", {256, 156}, {30, 40}},
                    // The headless window manager puts the windows it places down a diagonal.
                    PositionCase{"poDefault", {0, 0}, {24, 24}},
                    PositionCase{"poScreenCenter", {293, 224}, {400, 300}},
                    PositionCase{"poDesktopCenter", {293, 224}, {400, 300}},
                    // The main form itself goes to the middle of the screen.
                    PositionCase{"poMainFormCenter", {293, 224}, {400, 300}},
                    PositionCase{"poOwnerFormCenter", {293, 224}, {400, 300}}),
    [](const auto& info) { return std::string(info.param.position); });

TEST_F(FormWindow, ASecondFormCentresOnTheMainFormWhereverThatWent) {
    TWinForm* f = Make(Text(""));
    ShowAndPump(f);
    platform->UserMove(Window(f), 100, 50);
    Application->ProcessMessages();
    EXPECT_EQ(Point(f->Left(), f->Top()), Point(100, 50));
    // Owned by Application, so the main form has to be found by its role and not through
    // ownership.
    auto* second = NewComponent<TForm>(Application);
    second->SetBounds(0, 0, 200, 100);
    second->SetPosition(TPosition::poMainFormCenter);
    second->Show();
    // Half the difference of the sizes: (414 - 200) / 2 = 107 and (252 - 100) / 2 = 76. No
    // messages are processed after Show, so Show itself has to set the position.
    EXPECT_EQ(Point(second->Left(), second->Top()), Point(100 + 107, 50 + 76));
}

TEST_F(FormWindow, AMaximisedFormFillsTheScreenAndItsControlsFollow) {
    TWinForm* f = Make(Text("  WindowState = wsMaximized\n  OnResize = FormResize\n",
                            "  object Edit1: TEdit\n    Left = 8\n    Top = 8\n    Width = 390\n"
                            "    Anchors = [akLeft, akTop, akRight]\n  end\n"));
    TControl* edit = f->Child("Edit1");
    ShowAndPump(f);
    EXPECT_EQ(f->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(f->ClientWidth(), 1024);
    EXPECT_EQ(f->ClientHeight(), 768);
    EXPECT_EQ(Point(f->Left(), f->Top()), Point(0, 0));
    // In the 406 wide client area the edit box has 8 on the left and 406 - 8 - 390 = 8 on the
    // right. Both anchors hold, so the width becomes 1024 - 16 = 1008.
    EXPECT_EQ(edit->Width(), 1024 - 16);
    EXPECT_GE(f->resizes, 1);

    f->SetWindowState(TWindowState::wsNormal);
    Application->ProcessMessages();
    EXPECT_EQ(f->BoundsRect(), Bounds(256, 156, 414, 252));
    EXPECT_EQ(edit->Width(), 390);

    f->SetWindowState(TWindowState::wsMinimized);
    Application->ProcessMessages();
    EXPECT_EQ(Platform(f).State, WindowShowState::Minimized);
    // The user brings it back through the window manager.
    platform->SetWindowState(Window(f), WindowShowState::Normal);
    Application->ProcessMessages();
    EXPECT_EQ(f->WindowState(), TWindowState::wsNormal);
    platform->SetWindowState(Window(f), WindowShowState::Maximized);
    Application->ProcessMessages();
    EXPECT_EQ(f->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(f->ClientWidth(), 1024);
}

TEST_F(FormWindow, AFormMinimisedWhileHiddenShowsMinimised) {
    TWinForm* f = Make(Text(""));
    f->SetWindowState(TWindowState::wsMinimized);
    // The window exists before the form is shown. Minimising must not make it visible, yet has to
    // be remembered for showing.
    EXPECT_FALSE(Platform(f).Visible);
    ShowAndPump(f);
    EXPECT_TRUE(Platform(f).Visible);
    EXPECT_EQ(Platform(f).State, WindowShowState::Minimized);
    EXPECT_EQ(f->WindowState(), TWindowState::wsMinimized);
}

TEST_F(FormWindow, ClientWidthByCodeResizesTheWindowAndAlignsTheControls) {
    TWinForm* f = Make(Text("  OnResize = FormResize\n",
                            "  object Edit1: TEdit\n    Align = alBottom\n  end\n"
                            "  object Label1: TLabel\n    Left = 300\n    Top = 8\n"
                            "    Anchors = [akTop, akRight]\n    Caption = 'x'\n  end\n"));
    TControl* edit = f->Child("Edit1");
    TControl* label = f->Child("Label1");
    // The edit box is 21 high, so alBottom puts its top at 225 - 21 = 204 and stretches it to the
    // full 406.
    EXPECT_EQ(edit->BoundsRect(), Bounds(0, 225 - 21, 406, 21)); // aligned when loading ended
    ShowAndPump(f);
    const int resizes = f->resizes;
    const int labelRight = f->ClientWidth() - label->Left();
    f->SetClientWidth(500);
    f->SetClientHeight(300);
    Application->ProcessMessages();
    EXPECT_EQ(f->Width(), 508);
    EXPECT_EQ(Platform(f).Spec.ClientWidth, 500);
    EXPECT_EQ(edit->BoundsRect(), Bounds(0, 279, 500, 21));
    EXPECT_EQ(500 - label->Left(), labelRight);
    // Each setter changes one dimension, 406 to 500 and 225 to 300, and raises a resize of its
    // own, although messages are processed only once.
    EXPECT_EQ(f->resizes, resizes + 2);
}

// The ordinal that a line such as "Anchors = [akTop, akLeft]" gives its property of `object`.
int64_t OrdinalOf(const TObject& object, const std::string& line) {
    // Group 1 is the property name and group 2 the value without brackets, so one pattern takes a
    // single identifier as well as a set.
    static const std::regex form(R"((\w+) = \[?([^\]]*)\]?)");
    std::smatch m;
    if (!std::regex_match(line, m, form))
        throw std::runtime_error("unexpected line " + line);
    const TPropInfo* prop = object.ClassInfo().FindProperty(m[1].str());
    if (!prop)
        throw std::runtime_error("no property " + m[1].str());
    if (prop->Kind() != TTypeKind::Set)
        return prop->Type->EnumValue(m[2].str()).value_or(-1);
    // Each name sets the bit of its ordinal: ordinals 0 and 2 give 1 + 4 = 5. An empty set leaves
    // 0, and an unknown name sets bit 63 so that it does not vanish from the mask.
    int64_t bits = 0;
    std::stringstream names(m[2].str());
    // std::ws skips the blank after a comma; without it the second name would be looked up with a
    // leading space.
    for (std::string name; std::getline(names >> std::ws, name, ',');)
        bits |= int64_t(1) << prop->Type->ElementType->EnumValue(name).value_or(63);
    return bits;
}

// Collects the distinct alignment, anchor and window property lines of the corpus, reads each one
// into a control or form, and compares the value with the ordinal OrdinalOf takes from the type
// information.
TEST_F(FormWindow, EveryValueThatTheCorpusGivesTheseWindowPropertiesReads) {
    namespace fs = std::filesystem;
    static const std::regex controlLine(R"( +((Align = al|Anchors = \[ak).*))");
    // Exactly two blanks, the depth of the root's own properties; those of nested objects are
    // indented further.
    static const std::regex rootLine(R"(  ((BorderIcons|BorderStyle|Position|WindowState) = .*))");
    std::set<std::string> controlLines, rootLines;
    for (const char* folder : {"text", "binary"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(KT_CORPUS_DIR) / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string data(std::istreambuf_iterator<char>(in), {});
            std::stringstream text(
                DetectFormFormat(data) == TFormFormat::Binary ? ObjectBinaryToText(data) : data);
            for (std::string line; std::getline(text, line);) {
                // The files are opened as binary, so CRLF ends survive. The dot in the patterns
                // does not match a carriage return, and such lines would be missed.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                std::smatch m;
                if (std::regex_match(line, m, controlLine))
                    controlLines.insert(m[1].str());
                else if (std::regex_match(line, m, rootLine))
                    rootLines.insert(m[1].str());
            }
        }
    }
    // Without these floors a corpus that yields no lines would pass, since the loops below would
    // have nothing to check.
    ASSERT_GE(controlLines.size(), 10u);
    ASSERT_GE(rootLines.size(), 5u);
    // Each value on a control of its own, labels and edit boxes in turn.
    std::string children;
    std::vector<std::string> lines(controlLines.begin(), controlLines.end());
    for (size_t i = 0; i < lines.size(); ++i)
        children += "  object C" + std::to_string(i) + (i % 2 ? ": TLabel\n" : ": TEdit\n") +
                    "    " + lines[i] + "\n  end\n";
    TWinForm* f = Make(Text("", children));
    for (size_t i = 0; i < lines.size(); ++i) {
        const TControl* c = f->Child("C" + std::to_string(i));
        const bool anchors = lines[i].starts_with("Anchors");
        EXPECT_EQ(anchors ? int64_t(c->Anchors().Bits()) : int64_t(c->Align()),
                  OrdinalOf(*c, lines[i]))
            << lines[i];
    }
    for (const std::string& line : rootLines) {
        // A new form for each line, so that no value is left over from the line before.
        TForm form(nullptr);
        ReadComponentFromStream(ObjectTextToBinary("object F: TForm\n" + line + "\nend\n"), &form);
        const std::string name = line.substr(0, line.find(' '));
        const TPropInfo* prop = form.ClassInfo().FindProperty(name);
        EXPECT_EQ(prop->GetOrd(static_cast<const TObject*>(&form)), OrdinalOf(form, line)) << line;
    }
}

} // namespace
