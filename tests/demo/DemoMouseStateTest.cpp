// The demo window after a press whose release the window never saw, or saw with other buttons:
// the edit box and the form capture the mouse on a press, and a capture that outlived its
// release left the single switch deaf to every later click.
#include "Unit2.h"
#include "support/HeadlessApp.h"

#include <functional>

using namespace kt;

namespace {

class DemoMouseState : public testing_support::HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        Application->CreateForm(Form2);
        ShowAndPump(Form2);
        w = Window(Form2);
    }
    void TearDown() override {
        HeadlessAppTest::TearDown();
        Form2 = nullptr;
    }
    TPoint SwitchCentre() const {
        const TktRotarySwitch* s = Form2->ktRotarySwitch1;
        return s->ClientToWindow({s->Width() / 2, s->Height() / 2});
    }
    // A press and release on the single switch, no move before it: only its own modifiers
    // tell the window which buttons are down.
    void ClickSwitch(MouseButtonId button, uint16_t held) {
        const TPoint p = SwitchCentre();
        platform->MouseDown(w, button, p.X, p.Y, held);
        platform->MouseUp(w, button, p.X, p.Y, held);
        Application->ProcessMessages();
    }

    WindowId w = kNoWindow;
};

struct LostCase {
    const char* name;
    MouseButtonId button;
    // Where the press lands: the edit box or the form's empty background.
    bool onEdit;
    // What the window sees after the press; the press itself came at (x, y).
    std::function<void(HeadlessPlatform&, WindowId, MouseButtonId, int x, int y)> after;
    // Buttons still held during the clicks on the switch.
    uint16_t held;
    friend void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }
};

void Unmapped(HeadlessPlatform& p, WindowId w) {
    p.Post({.Kind = EventKind::FocusLost, .Window = w});
    p.Post({.Kind = EventKind::MouseLeave, .Window = w});
    p.Post({.Kind = EventKind::FocusGained, .Window = w});
}

// As SDL reported a drag out of the window after it was unmapped and mapped again: the pointer
// left while the button was down, and the release came addressed to no window.
void ReleasedOutside(HeadlessPlatform& p, WindowId w, MouseButtonId b, int, int) {
    const uint16_t bit = b == MouseButtonId::Right    ? kModRight
                         : b == MouseButtonId::Middle ? kModMiddle
                                                      : kModLeft;
    p.MouseMove(w, 405, 224, bit);
    p.Post({.Kind = EventKind::MouseLeave, .Window = w});
    p.MouseUp(kNoWindow, b, 405, 224);
    p.MouseMove(w, 405, 224);
}

class DemoLostRelease : public DemoMouseState, public testing::WithParamInterface<LostCase> {};

TEST_P(DemoLostRelease, LeavesTheSwitchTurningOnClicks) {
    const LostCase& c = GetParam();
    Unmapped(*platform, w);
    const TEdit& edit = *Form2->Edit1;
    const TPoint at = c.onEdit ? edit.ClientToWindow({edit.Width() - 33, edit.Height() / 2})
                               : TPoint{Form2->ClientWidth() - 6, 30};
    platform->MouseMove(w, at.X, at.Y);
    platform->MouseDown(w, c.button, at.X, at.Y);
    c.after(*platform, w, c.button, at.X, at.Y);
    Application->ProcessMessages();
    ASSERT_EQ(Form2->ktRotarySwitch1->Position(), 4);

    ClickSwitch(MouseButtonId::Left, c.held);
    EXPECT_EQ(Form2->ktRotarySwitch1->Position(), 5);
    EXPECT_EQ(Form2->Edit1->Text(), "5");
    ClickSwitch(MouseButtonId::Right, c.held);
    EXPECT_EQ(Form2->ktRotarySwitch1->Position(), 4);
    EXPECT_EQ(Form2->Edit1->Text(), "4");
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoLostRelease,
    testing::Values(
        LostCase{"RightOnTheEditReleasedOutside", MouseButtonId::Right, true, ReleasedOutside, 0},
        LostCase{"MiddleOnTheFormReleasedOutside", MouseButtonId::Middle, false, ReleasedOutside,
                 0},
        LostCase{"LeftOnTheEditReleasedOutside", MouseButtonId::Left, true, ReleasedOutside, 0},
        // Still held when the window loses the focus: the press is over for the window.
        LostCase{"RightHeldWhileTheFocusGoes", MouseButtonId::Right, true,
                 [](HeadlessPlatform& p, WindowId w, MouseButtonId, int, int) {
                     p.Post({.Kind = EventKind::FocusLost, .Window = w});
                     p.Post({.Kind = EventKind::FocusGained, .Window = w});
                 },
                 kModRight},
        // Right held, left pressed and released beside it: any release ends the capture.
        LostCase{"RightHeldLeftReleased", MouseButtonId::Right, true,
                 [](HeadlessPlatform& p, WindowId w, MouseButtonId, int x, int y) {
                     p.MouseDown(w, MouseButtonId::Left, x, y, kModRight);
                     p.MouseUp(w, MouseButtonId::Left, x, y, kModRight);
                 },
                 kModRight}),
    [](const testing::TestParamInfo<LostCase>& info) { return info.param.name; });

TEST_F(DemoMouseState, ADragOutOfTheEditBoxStillEndsInIt) {
    // Capture is what a drag needs: the moves and the release outside reach the edit box.
    Form2->Edit1->SetText("12345678");
    const TPoint start = Form2->Edit1->ClientToWindow({3, 5});
    platform->MouseMove(w, start.X, start.Y);
    platform->MouseDown(w, MouseButtonId::Left, start.X, start.Y);
    platform->MouseMove(w, Form2->ClientWidth() + 40, start.Y, kModLeft);
    platform->MouseUp(w, MouseButtonId::Left, Form2->ClientWidth() + 40, start.Y);
    Application->ProcessMessages();
    EXPECT_EQ(Form2->Edit1->SelText(), "12345678");
    EXPECT_EQ(Form2->ktRotarySwitch1->Position(), 4);
}

} // namespace
