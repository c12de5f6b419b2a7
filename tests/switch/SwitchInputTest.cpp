// Mouse and keys reaching the switch through the headless window.
#include "SwitchTestSupport.h"

using namespace kt;
using namespace kt::switch_test;

namespace {

// The switch stands at (10, 10); this is a point inside it in window coordinates.
constexpr int kX = 25;
// With the switch 40 x 70 at (10, 10), it covers x 10 to 49 and y 10 to 79, so (25, 40) lies well
// within it.
constexpr int kY = 40;

// One click on a switch at a given mode and position, with the whole log expected from it, in
// order.
struct MouseCase {
    MouseButtonId button;
    TktSwitchMode mode;
    int start;
    Log expected;
};

class SwitchMouse : public SwitchTest, public testing::WithParamInterface<MouseCase> {};

// The step falls between the two mouse events, so an OnMouseUp handler already sees the new
// position. Start has to follow Show, because it empties the log of what showing the window put
// there.
TEST_P(SwitchMouse, ReleaseStepsBeforeOnMouseUpAndStopsAtTheEnds) {
    const MouseCase& c = GetParam();
    Show(); // making the window asks for a first paint
    Start(c.mode, c.start);
    platform.Click(Window(), c.button, kX, kY);
    Pump();
    EXPECT_EQ(log.entries, c.expected);
    EXPECT_FALSE(sw->Focused()); // a click does not focus the switch
}

// Left steps up, right steps down and middle does nothing. A click never wraps: left at decimal 9
// logs only the press and the release, while the same click in hexadecimal goes on to 10.
INSTANTIATE_TEST_SUITE_P(
    Switch, SwitchMouse,
    testing::Values(
        MouseCase{MouseButtonId::Left, smDecimal, 4, {"down L", "invalidate", "change 5", "up L"}},
        MouseCase{MouseButtonId::Left, smDecimal, 9, {"down L", "up L"}},
        MouseCase{
            MouseButtonId::Left, smHexadecimal, 9, {"down L", "invalidate", "change 10", "up L"}},
        MouseCase{MouseButtonId::Left, smHexadecimal, 15, {"down L", "up L"}},
        MouseCase{MouseButtonId::Right, smDecimal, 4, {"down R", "invalidate", "change 3", "up R"}},
        MouseCase{MouseButtonId::Right, smHexadecimal, 0, {"down R", "up R"}},
        MouseCase{MouseButtonId::Middle, smDecimal, 4, {"down M", "up M"}}));

// The switch does not capture the mouse, so a release at (150, 50) never reaches it. Hence there
// is neither a step nor an "up L" entry.
TEST_F(SwitchTest, PressReleasedElsewhereStepsNothing) {
    Show();
    log.entries.clear();
    platform.MouseDown(Window(), MouseButtonId::Left, kX, kY);
    platform.MouseUp(Window(), MouseButtonId::Left, 150, 50); // outside: no capture
    Pump();
    EXPECT_EQ(log.entries, Log{"down L"});
    EXPECT_EQ(sw->Position(), 0);
}

// The second click counts like the first, 0 to 1 to 2, although it follows at once at the same
// point.
TEST_F(SwitchTest, DoubleClickStepsTwice) {
    Show();
    platform.Click(Window(), MouseButtonId::Left, kX, kY);
    platform.Click(Window(), MouseButtonId::Left, kX, kY);
    Pump();
    EXPECT_EQ(sw->Position(), 2);
}

// A popup menu that notes when it comes up; it is closed again at once.
class TNotingMenu : public TPopupMenuBase {
public:
    TNotingMenu(TComponent* owner, TEventLog& log) : TPopupMenuBase(owner), m_log(log) {}
    void Popup(TControl*, TPoint) override { m_log.entries.push_back("popup"); }

private:
    // The same list the switch writes to, so the menu's entry falls into order with the mouse and
    // change entries. It is a member of the fixture and so lives longer than the menu, which `top`
    // owns.
    TEventLog& m_log;
};

// The menu comes up before the step, and the step still happens: having a menu does not use up the
// right click.
TEST_F(SwitchTest, RightClickBringsThePopupMenuUpThenStepsDown) {
    sw->SetPopupMenu(NewComponent<TNotingMenu>(top.get(), log));
    Show();
    Start(smDecimal, 4);
    platform.Click(Window(), MouseButtonId::Right, kX, kY);
    Pump();
    EXPECT_EQ(log.entries, (Log{"down R", "popup", "invalidate", "change 3", "up R"}));
}

// Neighbours of the switch within the same parent, in creation order: before, switch, after.
class SwitchKeys : public SwitchTest {
protected:
    // The base class has already put the switch into `top`, so it is taken out and added again
    // after `before`. Focus moves by this order and not by place on the screen: `before` stands at
    // x 60, to the right of the switch.
    void SetUp() override {
        SwitchTest::SetUp();
        before = Sibling("before", 60);
        sw->SetParent(nullptr);
        sw->SetParent(top.get()); // the switch moves between its neighbours
        after = Sibling("after", 110);
    }
    // The name matters, since the key tests tell by it which control has the focus.
    TWinControl* Sibling(const std::string& name, int x) {
        auto* c = NewComponent<TCustomControl>(top.get());
        c->SetName(name);
        c->SetBounds(x, 10, 30, 30);
        c->SetParent(top.get());
        return c;
    }
    void Press(uint16_t key) {
        platform.Key(Window(), key);
        Pump();
    }
    TWinControl* before = nullptr;
    TWinControl* after = nullptr;
};

// One key press on the focused switch, with the position it should leave and the name of the
// control that should then have the focus.
struct KeyCase {
    uint16_t key;
    TktSwitchMode mode;
    int start;
    bool allowArrowKeys;
    int expected;
    const char* focusAfter;
};

class SwitchKey : public SwitchKeys, public testing::WithParamInterface<KeyCase> {};

// Changes are counted by their senders rather than by log entries, because showing the window also
// logs repaint requests.
TEST_P(SwitchKey, StepsOrMovesTheFocus) {
    const KeyCase& c = GetParam();
    Start(c.mode, c.start);
    sw->SetAllowArrowKeys(c.allowArrowKeys);
    Show();
    // Focus is given only after Show has made the windows.
    sw->SetFocus();
    Press(c.key);
    EXPECT_EQ(sw->Position(), c.expected);
    // A wrap from 9 to 0 is one change, not nine.
    const int changes = c.expected == c.start ? 0 : 1;
    EXPECT_EQ(log.changeSenders.size(), size_t(changes));
    EXPECT_EQ(top->Host()->Focus()->Name(), c.focusAfter);
}

// The space bar wraps, 9 to 0 in decimal and 15 to 0 in hexadecimal, whereas Up and Down stop at
// the ends. Left and Right are claimed along with the other arrows but step nothing. With arrows
// not allowed, Right and Down go to the next control, Left and Up to the previous one, and the
// space bar works as before.
INSTANTIATE_TEST_SUITE_P(Switch, SwitchKey,
                         testing::Values(KeyCase{VK_SPACE, smDecimal, 3, true, 4, "Switch1"},
                                         KeyCase{VK_SPACE, smDecimal, 9, true, 0, "Switch1"},
                                         KeyCase{VK_SPACE, smHexadecimal, 9, true, 10, "Switch1"},
                                         KeyCase{VK_SPACE, smHexadecimal, 15, true, 0, "Switch1"},
                                         KeyCase{VK_UP, smDecimal, 4, true, 5, "Switch1"},
                                         KeyCase{VK_UP, smDecimal, 9, true, 9, "Switch1"},
                                         KeyCase{VK_UP, smHexadecimal, 15, true, 15, "Switch1"},
                                         KeyCase{VK_DOWN, smDecimal, 4, true, 3, "Switch1"},
                                         KeyCase{VK_DOWN, smHexadecimal, 0, true, 0, "Switch1"},
                                         KeyCase{VK_LEFT, smDecimal, 4, true, 4, "Switch1"},
                                         KeyCase{VK_RIGHT, smDecimal, 4, true, 4, "Switch1"},
                                         KeyCase{'A', smDecimal, 4, true, 4, "Switch1"},
                                         // Arrows not claimed: the window moves the focus instead.
                                         KeyCase{VK_RIGHT, smDecimal, 4, false, 4, "after"},
                                         KeyCase{VK_DOWN, smDecimal, 4, false, 4, "after"},
                                         KeyCase{VK_LEFT, smDecimal, 4, false, 4, "before"},
                                         KeyCase{VK_UP, smDecimal, 4, false, 4, "before"},
                                         KeyCase{VK_SPACE, smDecimal, 9, false, 0, "Switch1"}));

// The answer to this message decides who gets the arrow keys: with DLGC_WANTARROWS they come to
// the switch, without it the window uses them to move the focus.
TEST_F(SwitchKeys, DialogCodeClaimsArrowsOnlyWhenAllowed) {
    EXPECT_EQ(sw->Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_BUTTON);
    sw->SetAllowArrowKeys(false);
    EXPECT_EQ(sw->Perform(WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

// The first space bar press is lost because no control has the focus. Tab then lands on the
// switch, although `before` precedes it in the parent.
TEST_F(SwitchKeys, KeysActOnlyOnceTheSwitchHasTheFocus) {
    Show(); // nothing has the focus yet
    Press(VK_SPACE);
    EXPECT_EQ(sw->Position(), 0);
    Press(VK_TAB);
    ASSERT_TRUE(sw->Focused());
    Press(VK_SPACE);
    EXPECT_EQ(sw->Position(), 1);
}

// A parent being designed that notes the mouse messages handed to it.
class TDesignedParent : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Each message with its LParam, which packs y into the high 16 bits and x into the low 16.
    std::vector<std::pair<uint32_t, intptr_t>> received;
    void WndProc(TMessage& m) override {
        // Right button messages are left out on purpose of the test below: if the switch passed
        // one on unchanged, the list would stay empty.
        if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONUP || m.Msg == WM_MOUSEMOVE)
            received.emplace_back(m.Msg, m.LParam);
        TWinControl::WndProc(m);
    }
};

// The press at window (113, 24) is (13, 24) in the parent, which starts at x 100, and (3, 4) in
// the switch. The parent must be told its own coordinates, and a right button must arrive as the
// left one.
TEST_F(SwitchTest, DesignedParentGetsTheMouseAsLeftButtonMessagesInItsCoordinates) {
    auto* parent = NewComponent<TDesignedParent>(top.get());
    parent->SetBounds(100, 0, 100, 100);
    parent->SetParent(top.get());
    parent->SetDesigning(true); // it owns nothing: only the parent is being designed
    sw->SetParent(parent);
    sw->SetBounds(10, 20, 40, 70);
    sw->SetPosition(5);
    Show();
    log.entries.clear();
    parent->received.clear();
    platform.MouseDown(Window(), MouseButtonId::Right, 100 + 13, 24);
    platform.MouseUp(Window(), MouseButtonId::Right, 100 + 13, 24);
    Pump();
    // 24 * 65536 + 13 = 1572877; a point in the switch's coordinates would give 4 * 65536 + 3
    // instead.
    const intptr_t point = 24 * 65536 + 13;
    using Received = std::vector<std::pair<uint32_t, intptr_t>>;
    EXPECT_EQ(parent->received, (Received{{WM_LBUTTONDOWN, point}, {WM_LBUTTONUP, point}}));
    EXPECT_EQ(sw->Position(), 5);
    EXPECT_EQ(log.entries, Log{}); // neither steps nor mouse events
    platform.MouseMove(Window(), 100 + 14, 25);
    Pump();
    EXPECT_EQ(parent->received.back(),
              (std::pair<uint32_t, intptr_t>{WM_MOUSEMOVE, 25 * 65536 + 14}));
}

} // namespace
