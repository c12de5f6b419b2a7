// The demo window read from its compiled-in description and driven headless.
#include "Unit2.h"
#include "kt/sysutils/SysUtils.h"
#include "support/HeadlessApp.h"

#include <vector>

using namespace kt;

namespace {

// Drives the demo form with simulated mouse and keyboard input and reads the outcome from its edit
// box, which shows the digit or setting of whatever was turned last. Input is queued on the
// headless platform and takes effect when the application's messages are processed, which the
// click and key helpers do at once. Tests of single steps first put a marker text in the edit box,
// so an ignored input can be told from one that wrote something. The parameterised fixtures below
// reuse these helpers with tables of inputs and expected texts.
class DemoWindow : public testing_support::HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Application->CreateForm(Form2);
    }
    void TearDown() override {
        // The global is cleared last, so the next test starts without a pointer to this test's
        // form.
        HeadlessAppTest::TearDown();
        Form2 = nullptr;
    }
    void Click(MouseButtonId button) {
        // The middle of the switch at its design size of 40 x 70.
        const TPoint p = Form2->ktRotarySwitch1->ClientToWindow({20, 35});
        platform->Click(Window(Form2), button, p.X, p.Y);
        Application->ProcessMessages();
    }
    void Press(uint16_t key) {
        platform->Key(Window(Form2), key);
        Application->ProcessMessages();
    }
    // Bounds laid out for a text height of 13, as the window scales them for the font's
    // height here (the same bounds when it measures 13).
    TRect Scaled(int left, int top, int width, int height) {
        // Edges are scaled, not widths, so rounding falls on each edge separately. With a text
        // height of 16, left 24 becomes 30 and right 64 becomes 79, giving a width of 49.
        const int m = Form2->TextHeight();
        const int x = MulDiv(left, m, 13);
        const int y = MulDiv(top, m, 13);
        return {x, y, MulDiv(left + width, m, 13), MulDiv(top + height, m, 13)};
    }
    // The switch at `position`, then a text in the edit box that only a change replaces.
    void Start(int position) {
        ShowAndPump(Form2);
        // Changing the position can itself write to the edit box, so the marker text has to be set
        // after it.
        Form2->ktRotarySwitch1->SetPosition(position);
        Form2->Edit1->SetText("kept");
    }
    // Switch `index` of the panel, from 0; clicked in its middle.
    TktRotarySwitch* PanelSwitch(int index) { return Form2->ktRotarySwitchPanel1->Switch(index); }
    void ClickPanel(int index, MouseButtonId button) {
        TktRotarySwitch* s = PanelSwitch(index);
        // Takes the middle from the switch's actual size, and goes through window coordinates
        // because the switch sits inside the panel.
        const TPoint p = s->ClientToWindow({s->Width() / 2, s->Height() / 2});
        platform->Click(Window(Form2), button, p.X, p.Y);
        Application->ProcessMessages();
    }
};

TEST_F(DemoWindow, StartsWithTheSwitchAtFourAndAnEmptyEditBox) {
    // The first form created becomes the main form.
    ASSERT_EQ(Application->MainForm(), Form2);
    TktRotarySwitch* s = Form2->ktRotarySwitch1;
    ASSERT_NE(s, nullptr);
    ASSERT_NE(Form2->Edit1, nullptr);
    EXPECT_EQ(Form2->Caption(), "TktRotarySwitch Demo");
    EXPECT_EQ(s->Position(), 4);
    EXPECT_EQ(s->SwitchMode(), smDecimal);
    EXPECT_EQ(s->BoundsRect(), Scaled(24, 40, 40, 70));
    EXPECT_EQ(Form2->Edit1->Text(), ""); // the change while reading came before the edit box
    EXPECT_EQ(Form2->Label2->Caption(), "decimal mode");
    ShowAndPump(Form2);
    // The switch has the focus as soon as the window is shown. The key tests rely on this, as they
    // press keys without focusing anything first.
    EXPECT_EQ(Form2->ActiveControl(), s);
    EXPECT_TRUE(s->Painter()->Ready());
    EXPECT_EQ(s->Painter()->Width(), s->Width());
    EXPECT_EQ(s->Painter()->Height(), s->Height());
}

struct ClickCase {
    int start;
    MouseButtonId button;
    const char* text;
};

// The base fixture is already a gtest test class, so the parameter is mixed in through
// WithParamInterface rather than TestWithParam.
class DemoClick : public DemoWindow, public testing::WithParamInterface<ClickCase> {};

TEST_P(DemoClick, ShowsTheNewPositionOrKeepsTheText) {
    const ClickCase& c = GetParam();
    Start(c.start);
    Click(c.button);
    EXPECT_EQ(Form2->Edit1->Text(), c.text);
}

// Left steps up and right steps down, and both stop at the ends: 9 and 0 keep the text instead of
// wrapping. The middle button does nothing.
INSTANTIATE_TEST_SUITE_P(Demo, DemoClick,
                         testing::Values(ClickCase{4, MouseButtonId::Left, "5"},
                                         ClickCase{9, MouseButtonId::Left, "kept"},
                                         ClickCase{4, MouseButtonId::Right, "3"},
                                         ClickCase{0, MouseButtonId::Right, "kept"},
                                         ClickCase{4, MouseButtonId::Middle, "kept"}));

struct KeyCase {
    int start;
    uint16_t key;
    const char* text;
};

class DemoKey : public DemoWindow, public testing::WithParamInterface<KeyCase> {};

TEST_P(DemoKey, StepsTheFocusedSwitch) {
    const KeyCase& c = GetParam();
    Start(c.start);
    Press(c.key);
    EXPECT_EQ(Form2->Edit1->Text(), c.text);
}

// Space goes round, from 9 to 0, whereas Up and Down stop at the ends as clicks do. Left is a key
// the switch ignores.
INSTANTIATE_TEST_SUITE_P(Demo, DemoKey,
                         testing::Values(KeyCase{9, VK_SPACE, "0"}, KeyCase{4, VK_SPACE, "5"},
                                         KeyCase{4, VK_UP, "5"}, KeyCase{9, VK_UP, "kept"},
                                         KeyCase{4, VK_DOWN, "3"}, KeyCase{0, VK_DOWN, "kept"},
                                         KeyCase{4, VK_LEFT, "kept"}));

TEST_F(DemoWindow, TypedTextStaysUntilTheNextChange) {
    ShowAndPump(Form2);
    // Without this the typed characters would go to the switch, which holds the focus at first.
    Form2->Edit1->SetFocus();
    platform->Type(Window(Form2), "12");
    Application->ProcessMessages();
    EXPECT_EQ(Form2->Edit1->Text(), "12");
    EXPECT_EQ(Form2->ktRotarySwitch1->Position(), 4); // the text does not turn the switch
    // Steps from 4 to 5, which shows that the typed 12 was never taken as a position.
    Click(MouseButtonId::Left);
    EXPECT_EQ(Form2->Edit1->Text(), "5");
}

TEST_F(DemoWindow, TabGoesFromTheSwitchThroughThePanelsSwitchesToTheEditBox) {
    ShowAndPump(Form2);
    TktRotarySwitchPanel* panel = Form2->ktRotarySwitchPanel1;
    ASSERT_EQ(panel->SwitchCount(), 8);
    // The expected order has ten entries: the single switch at 0, the panel's switches at 1 to 8
    // and the edit box at 9.
    std::vector<TWinControl*> expected{Form2->ktRotarySwitch1};
    for (int i = 0; i < 8; ++i)
        expected.push_back(PanelSwitch(i));
    expected.push_back(Form2->Edit1);
    ASSERT_EQ(Form2->ActiveControl(), expected[0]);
    for (size_t i = 1; i < expected.size(); ++i) {
        Press(VK_TAB);
        // Ends the test at the first wrong stop, since each later Tab would then start from the
        // wrong control.
        ASSERT_EQ(Form2->ActiveControl(), expected[i]) << "after Tab " << i;
        // The panel only holds the switches and must not be a tab stop of its own.
        EXPECT_FALSE(panel->Focused());
    }
    EXPECT_EQ(Form2->Edit1->Text(), ""); // moving the focus turns nothing
    EXPECT_EQ(panel->Setting(), "104A022F");
}

struct PanelClickCase {
    int index; // from 0
    MouseButtonId button;
    const char* setting;
    const char* text;
};

class DemoPanelClick : public DemoWindow, public testing::WithParamInterface<PanelClickCase> {};

TEST_P(DemoPanelClick, WritesTheWholeSettingOrKeepsTheText) {
    const PanelClickCase& c = GetParam();
    Start(4);
    // The expected settings in the table are this one with a single digit changed, so another
    // start would make them meaningless.
    ASSERT_EQ(Form2->ktRotarySwitchPanel1->Setting(), "104A022F");
    ClickPanel(c.index, c.button);
    EXPECT_EQ(Form2->ktRotarySwitchPanel1->Setting(), c.setting);
    EXPECT_EQ(Form2->Edit1->Text(), c.text);
    // Panel and single switch share the edit box but not their positions.
    EXPECT_EQ(Form2->ktRotarySwitch1->Position(), 4);
}

// One digit changes per click: index 3 goes from A to B, index 0 from 1 to 0. A switch at its end
// leaves both the setting and the text alone.
INSTANTIATE_TEST_SUITE_P(
    Demo, DemoPanelClick,
    testing::Values(PanelClickCase{3, MouseButtonId::Left, "104B022F", "104B022F"},
                    PanelClickCase{0, MouseButtonId::Right, "004A022F", "004A022F"},
                    PanelClickCase{7, MouseButtonId::Left, "104A022F", "kept"},  // at F
                    PanelClickCase{1, MouseButtonId::Right, "104A022F", "kept"}, // at 0
                    PanelClickCase{3, MouseButtonId::Middle, "104A022F", "kept"}));

struct PanelKeyCase {
    int tabs; // from the single switch: Tab n reaches panel switch n
    uint16_t key;
    const char* text;
};

class DemoPanelKey : public DemoWindow, public testing::WithParamInterface<PanelKeyCase> {};

TEST_P(DemoPanelKey, StepsTheFocusedPanelSwitch) {
    const PanelKeyCase& c = GetParam();
    Start(4);
    // The focus starts on the single switch, so n Tabs reach panel switch n, which has index n -
    // 1.
    for (int i = 0; i < c.tabs; ++i)
        Press(VK_TAB);
    Press(c.key);
    EXPECT_EQ(Form2->Edit1->Text(), c.text);
    // An arrow the switch ignores does not move the focus either.
    EXPECT_EQ(Form2->ActiveControl(), PanelSwitch(c.tabs - 1));
    EXPECT_EQ(Form2->ktRotarySwitch1->Position(), 4);
}

// Space on the eighth switch wraps F to 0, while Up there is ignored. Three Tabs reach the digit
// 4, which Down makes 3; two reach a 0, which Down cannot lower.
INSTANTIATE_TEST_SUITE_P(Demo, DemoPanelKey,
                         testing::Values(PanelKeyCase{8, VK_SPACE, "104A0220"},
                                         PanelKeyCase{4, VK_UP, "104B022F"},
                                         PanelKeyCase{3, VK_DOWN, "103A022F"},
                                         PanelKeyCase{2, VK_DOWN, "kept"},
                                         PanelKeyCase{8, VK_UP, "kept"}));

TEST_F(DemoWindow, TheSingleSwitchAfterThePanelShowsItsOwnDigit) {
    Start(4);
    ClickPanel(3, MouseButtonId::Left);
    ASSERT_EQ(Form2->Edit1->Text(), "104B022F");
    Click(MouseButtonId::Left);
    // The edit box follows whichever control changed last, so one digit replaces the whole
    // setting.
    EXPECT_EQ(Form2->Edit1->Text(), "5");
    EXPECT_EQ(Form2->ktRotarySwitchPanel1->Setting(), "104B022F");
}

// Writes a position that the decimal switch refuses, from inside the handling of a press.
class TBadHandler : public TObject {
public:
    void Down(TObject* sender, TMouseButton, TShiftState, int, int) {
        // The cast holds because the handler is attached to a rotary switch only. In decimal mode
        // 10 is out of range, so the assignment throws out of the event handler.
        static_cast<TktRotarySwitch*>(sender)->SetPosition(10);
    }
};

TEST_F(DemoWindow, ExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    TBadHandler handler;
    Form2->ktRotarySwitch1->OnMouseDown = TMouseEvent::Make(&handler, &TBadHandler::Down);
    const TPoint p = Form2->ktRotarySwitch1->ClientToWindow({20, 35});
    // Queues both the press and the release. The press raises the exception, and the release is
    // still waiting when the message has been shown.
    platform->Click(Window(Form2), MouseButtonId::Left, p.X, p.Y);
    Application->Run(); // headless: returns when no event is left
    // Must hold before the first message is read below. Exactly one also means that the release
    // raised nothing.
    ASSERT_EQ(platform->Messages().size(), 1u);
    EXPECT_EQ(platform->Messages()[0].Text,
              "Invalid assignment to property \"Position\" in TktRotarySwitch:\r\n"
              "Value must be compatible with the \"SwitchMode\" property");
    EXPECT_EQ(Form2->Edit1->Text(), "5"); // the release that followed still stepped
}

} // namespace
