/*
 * Checks how controls route mouse and keyboard input, move the focus, repaint, resize and keep
 * their tab order, on a headless platform. The window tests place probes in the fixture's window,
 * feed simulated input to the platform and call Pump before they look at the results. Probes write
 * what reaches them to one shared log, so a test can compare both the receiver and the order of
 * events. The tests that need no window call the controls directly.
 */
#include "kt/controls/Controls.h"
#include "kt/platform/headless/HeadlessPlatform.h"
#include "support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kt;

namespace {

// Shared by the probes, the recording menu and the logging parent, so entries from different
// objects stand in the order they happened. SetUp empties it, since it outlives each test.
std::vector<std::string> g_log;

// A windowed control that logs what reaches it and paints itself in one colour.
class TProbe : public TCustomControl {
public:
    TProbe(TComponent* owner, std::string tag) : TCustomControl(owner), m_tag(std::move(tag)) {}
    // The answer to WM_GETDLGCODE. With 0 the probe claims no keys, and arrows move the focus
    // instead of reaching KeyDown.
    intptr_t dlgCode = 0;
    TColor fill = clRed;
    // When false, Paint still counts but draws nothing, so the pixels show what the control held
    // before Paint ran.
    bool paints = true;
    int paintCount = 0;
    int resizeCount = 0;
    bool allowResize = true;

protected:
    void MouseDown(TMouseButton b, TShiftState, int x, int y) override { Log("down", b, x, y); }
    void MouseUp(TMouseButton b, TShiftState, int x, int y) override { Log("up", b, x, y); }
    void KeyDown(uint16_t& key, TShiftState) override {
        g_log.push_back(m_tag + " key " + std::to_string(key));
    }
    void Resize() override { ++resizeCount; }
    bool CanResize(int&, int&) override { return allowResize; }
    void Paint() override {
        ++paintCount;
        if (paints) {
            Canvas().Brush().SetColor(fill);
            Canvas().FillRect(ClientRect());
        }
    }
    // Answers WM_GETDLGCODE here and returns, so the base class cannot replace the result. Other
    // messages must go on to the base.
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_GETDLGCODE) {
            m.Result = dlgCode;
            return;
        }
        TCustomControl::Dispatch(m);
    }

private:
    void Log(const char* what, TMouseButton b, int x, int y) {
        // The button value indexes the string, which needs left, right and middle to be 0, 1 and
        // 2. A left press at 5,5 on probe "a" gives "a down L 5,5".
        g_log.push_back(m_tag + " " + what + " " + "LRM"[b] + " " + std::to_string(x) + "," +
                        std::to_string(y));
    }
    std::string m_tag;
};

class TRecordingMenu : public TPopupMenuBase {
public:
    using TPopupMenuBase::TPopupMenuBase;
    // Logs the call instead of showing a menu. The point is relative to the control: a click at
    // 13,14 on a probe at 10,10 arrives as 3,4.
    void Popup(TControl* control, TPoint p) override {
        g_log.push_back("popup " + control->Name() + " " + std::to_string(p.X) + "," +
                        std::to_string(p.Y));
    }
};

class Controls : public testing_support::HeadlessWindowTest {
protected:
    void SetUp() override {
        g_log.clear();
        HeadlessWindowTest::SetUp();
    }
    // The name doubles as the log tag, so popup entries and mouse entries of one probe read alike.
    // The owner is the top window even when another parent is given.
    TProbe* Probe(const std::string& name, int x, int y, TWinControl* parent = nullptr) {
        auto* p = NewComponent<TProbe>(top.get(), name);
        p->SetName(name);
        p->SetBounds(x, y, 30, 30);
        p->SetParent(parent ? parent : top.get());
        return p;
    }
};

TEST_F(Controls, ReleaseGoesWhereThePointerIsUnlessTheControlCaptures) {
    TProbe* a = Probe("a", 10, 10);
    Probe("b", 100, 10);
    // Without capture the release at 105,12 belongs to b, whose corner is at 100,10, and so reads
    // 5,2.
    a->SetControlStyle(a->ControlStyle() - TControlStyle{csCaptureMouse});
    Show();
    platform.MouseDown(Window(), MouseButtonId::Left, 15, 15);
    platform.MouseUp(Window(), MouseButtonId::Left, 105, 12);
    Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a down L 5,5", "b up L 5,2"}));

    g_log.clear();
    a->SetControlStyle(a->ControlStyle() + TControlStyle{csCaptureMouse});
    platform.MouseDown(Window(), MouseButtonId::Left, 15, 15);
    // Now a holds the mouse, so the same release is measured from its corner at 10,10 and reads
    // 95,2, far outside its width of 30.
    platform.MouseUp(Window(), MouseButtonId::Left, 105, 12);
    Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a down L 5,5", "a up L 95,2"}));
}

TEST_F(Controls, RightReleaseOpensThePopupMenuBeforeMouseUp) {
    TProbe* a = Probe("a", 10, 10);
    auto* menu = NewComponent<TRecordingMenu>(top.get());
    a->SetPopupMenu(menu);
    Show();
    platform.Click(Window(), MouseButtonId::Right, 13, 14);
    Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a down R 3,4", "popup a 3,4", "a up R 3,4"}));
    delete menu; // the control forgets a menu that goes
    EXPECT_EQ(a->PopupMenu(), nullptr);
}

TEST_F(Controls, TabMovesThroughTabStopsInTabOrderAcrossNestedControls) {
    TProbe* a = Probe("a", 0, 0);
    auto* box = NewComponent<TWinControl>(top.get());
    box->SetBounds(40, 0, 100, 50);
    box->SetParent(top.get());
    TProbe* b1 = Probe("b1", 0, 0, box);
    TProbe* b2 = Probe("b2", 40, 0, box);
    TProbe* c = Probe("c", 150, 0);
    for (TProbe* p : {a, b1, b2, c})
        p->SetTabStop(true);
    c->SetTabOrder(0); // c, a, box(b1, b2)
    Show();
    // Activation alone puts the focus on the first tab stop, so the list starts with c before a
    // key is sent.
    top->Host()->Activate();
    std::vector<TWinControl*> seen{top->Host()->Focus()};
    for (int i = 0; i < 4; ++i) {
        platform.Key(Window(), VK_TAB);
        Pump();
        seen.push_back(top->Host()->Focus());
    }
    // The box is not a tab stop itself but its children are visited in its place; after b2 the
    // focus wraps to c.
    EXPECT_EQ(seen, (std::vector<TWinControl*>{c, a, b1, b2, c}));
    platform.Key(Window(), VK_TAB, kModShift);
    Pump();
    EXPECT_EQ(top->Host()->Focus(), b2);
}

// Being a tab stop is not enough: the probe's MouseDown only logs and never calls SetFocus.
TEST_F(Controls, ClickDoesNotFocusAControlThatDoesNotAskForIt) {
    TProbe* a = Probe("a", 0, 0);
    a->SetTabStop(true);
    Show();
    platform.Click(Window(), MouseButtonId::Left, 5, 5);
    Pump();
    EXPECT_FALSE(a->Focused());
}

struct ArrowCase {
    uint16_t key;
    intptr_t dlgCode;
    const char* focusAfter;
    // Whether the key reached a probe's KeyDown, seen as a log that is not empty.
    bool delivered;
};

class ArrowKeys : public Controls, public testing::WithParamInterface<ArrowCase> {};

// Right and down go to the next sibling, left and up to the previous one, wrapping from a to c. An
// arrow stays with the control if its code holds DLGC_WANTARROWS; space is no arrow and is
// delivered even with code 0.
TEST_P(ArrowKeys, AskWmGetDlgCodeFirst) {
    const ArrowCase& c = GetParam();
    TProbe* a = Probe("a", 0, 0);
    Probe("b", 40, 0); // no tab stop: arrows move onto it all the same
    Probe("c", 80, 0);
    a->dlgCode = c.dlgCode;
    Show();
    a->SetFocus();
    platform.Key(Window(), c.key);
    Pump();
    EXPECT_EQ(top->Host()->Focus()->Name(), c.focusAfter);
    EXPECT_EQ(!g_log.empty(), c.delivered);
}

INSTANTIATE_TEST_SUITE_P(Controls, ArrowKeys,
                         testing::Values(ArrowCase{VK_RIGHT, DLGC_BUTTON, "b", false},
                                         ArrowCase{VK_DOWN, 0, "b", false},
                                         ArrowCase{VK_LEFT, 0, "c", false},
                                         ArrowCase{VK_UP, DLGC_BUTTON, "c", false},
                                         ArrowCase{VK_UP, DLGC_WANTARROWS | DLGC_BUTTON, "a", true},
                                         ArrowCase{VK_SPACE, 0, "a", true}));

TEST_F(Controls, InvalidateIsCoalescedAndRepaintsOnlyThatControl) {
    TProbe* a = Probe("a", 10, 10);
    Show();
    // Showing the window may already have painted the probe, so the test counts from here.
    const int before = a->paintCount;
    a->Invalidate();
    a->Invalidate();
    EXPECT_EQ(a->paintCount, before); // nothing until the loop runs
    Pump();
    EXPECT_EQ(a->paintCount, before + 1);
    EXPECT_EQ(top->Host()->LastPresented(), std::vector<TRect>{Bounds(10, 10, 30, 30)});
    EXPECT_EQ(platform.PixelAt(Window(), 10, 10), 0xFF0000u);
}

TEST_F(Controls, OpaqueControlIsNotErasedOthersAre) {
    TProbe* a = Probe("a", 10, 10);
    Show();
    a->paints = false;
    a->Invalidate();
    Pump();
    EXPECT_EQ(platform.PixelAt(Window(), 12, 12), 0xFFFFFFu); // not opaque: erased with Color

    a->SetControlStyle(a->ControlStyle() + TControlStyle{csOpaque});
    // One red paint is needed first: the earlier half left the area white, and the silent paint
    // below must have red to preserve.
    a->paints = true;
    a->Invalidate();
    Pump();
    a->paints = false;
    a->Invalidate();
    Pump();
    EXPECT_EQ(platform.PixelAt(Window(), 12, 12), 0xFF0000u); // opaque: what was there stays
}

TEST_F(Controls, FirstSizeReportComesWhenTheWindowIsMade) {
    TProbe* a = Probe("a", 10, 10);
    // Changing the bounds before the window exists reports no size; Show then makes a single
    // report for the final 40 x 40.
    a->SetBounds(10, 10, 40, 40);
    EXPECT_EQ(a->resizeCount, 0);
    EXPECT_FALSE(a->HandleAllocated());
    Show();
    EXPECT_TRUE(a->HandleAllocated());
    EXPECT_EQ(a->resizeCount, 1);
    a->SetWidth(50);
    EXPECT_EQ(a->resizeCount, 2);
    a->allowResize = false;
    a->SetBounds(20, 20, 70, 70); // size refused, move kept
    EXPECT_EQ(a->BoundsRect(), Bounds(20, 20, 50, 40));
    EXPECT_EQ(a->resizeCount, 2);
}

TEST_F(Controls, PerformHandsMessagesToTheParentWithPackedPoint) {
    class TParent : public TWinControl {
    public:
        using TWinControl::TWinControl;
        void WndProc(TMessage& m) override {
            // Logged before the base class handles it, with the point unpacked from LParam. The
            // local parent sees each message that passes through its WndProc.
            g_log.push_back(std::to_string(m.Msg) + " " + std::to_string(LParamX(m.LParam)) + "," +
                            std::to_string(LParamY(m.LParam)));
            TWinControl::WndProc(m);
        }
    };
    auto* parent = NewComponent<TParent>(top.get());
    parent->SetParent(top.get());
    TProbe* a = Probe("a", 10, 20, parent);
    // Perform delivers at once, with no window shown and no Pump. The point is 10 + 3 and 20 + 4,
    // so the log reads 13,24.
    a->Parent()->Perform(WM_LBUTTONUP, 0, MakeLParam(a->Left() + 3, a->Top() + 4));
    EXPECT_EQ(g_log, std::vector<std::string>{"514 13,24"});
    EXPECT_EQ(MakeLParam(13, 24), 24 * 65536 + 13);
    // Each half keeps 16 bits: -1 becomes 0xFFFF in the low word and 70000 becomes 4464 in the
    // high word.
    EXPECT_EQ(MakeLParam(-1, 70000), intptr_t(((70000 % 65536) << 16) | 0xFFFF));
    a->dlgCode = DLGC_WANTARROWS | DLGC_BUTTON;
    EXPECT_EQ(a->Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_BUTTON);
}

TEST_F(Controls, AbsurdSizeIsRefusedAndChangesNothing) {
    TProbe* a = Probe("a", 10, 10);
    // The position is valid and only the width is not, yet the move to 0,0 must not happen either.
    EXPECT_THROW(a->SetBounds(0, 0, -5, 10), Exception);
    EXPECT_THROW(a->SetWidth(TControl::kMaxControlExtent + 1), Exception);
    EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 30, 30));
    // Inside a parent a control may be far wider than any window; a window may not.
    a->SetWidth(100000);
    EXPECT_EQ(a->Width(), 100000);
    // Has no parent, so the tighter window limit applies to it.
    TWinControl window(nullptr);
    EXPECT_THROW(window.SetWidth(TControl::kMaxWindowExtent + 1), Exception);
}

} // namespace

// Tab orders past 32,767 (a form of 40,000 edit boxes) are places like any other.
TEST(TabOrder, HoldsPlacesBeyondSixteenBits) {
    TWinControl parent(nullptr);
    std::vector<TWinControl*> children;
    for (int i = 0; i < 40000; ++i) {
        children.push_back(NewComponent<TWinControl>(&parent));
        children.back()->SetParent(&parent);
    }
    EXPECT_EQ(children.back()->TabOrder(), 39999);
    // Moving the first child from 0 to the end shifts the others down by one, so the last goes
    // from 39999 to 39998.
    children.front()->SetTabOrder(39999);
    EXPECT_EQ(children.front()->TabOrder(), 39999);
    EXPECT_EQ(children.back()->TabOrder(), 39998);
    // This child stood at 34999 after the first move. Putting it at 0 pushes those before it up,
    // so children[1] goes from 0 to 1.
    children[35000]->SetTabOrder(0);
    EXPECT_EQ(children[35000]->TabOrder(), 0);
    EXPECT_EQ(children[1]->TabOrder(), 1);
}
