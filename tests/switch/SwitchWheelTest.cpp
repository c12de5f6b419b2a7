// The wheel reaching the switch: whole notches step it, finer turns add up, and it turns only
// where it should.
#include "SwitchTestSupport.h"

using namespace kt;
using namespace kt::switch_test;

namespace {

// Inside the switch at (10, 10) of 40 x 70, and a point of the window outside it.
constexpr int kX = 25;
constexpr int kY = 40;
constexpr int kOutX = 150;
constexpr int kOutY = 50;

struct WheelCase {
    const char* name;
    TktSwitchMode mode;
    int start;
    std::vector<int> deltas; // one event each
    Log expected;
};

class SwitchWheel : public SwitchTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(SwitchWheel, NotchesStepOneChangeEachAndStopAtTheEnds) {
    const WheelCase& c = GetParam();
    sw->SetWheelSteps(true);
    Show();
    Start(c.mode, c.start);
    for (int delta : c.deltas)
        platform.Wheel(Window(), kX, kY, delta);
    Pump();
    Log changes;
    for (const std::string& e : log.entries)
        if (e.rfind("change", 0) == 0)
            changes.push_back(e);
    EXPECT_EQ(changes, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Switch, SwitchWheel,
    testing::Values(
        WheelCase{"UpRaises", smDecimal, 4, {120, 120}, {"change 5", "change 6"}},
        WheelCase{"DownLowers", smDecimal, 4, {-120}, {"change 3"}},
        WheelCase{"NotPastTheTop", smDecimal, 8, {120, 120, 120}, {"change 9"}},
        WheelCase{"NotPastTheBottom", smHexadecimal, 1, {-120, -120}, {"change 0"}},
        WheelCase{"HexTop", smHexadecimal, 15, {120}, {}},
        // One event of three notches: three steps, each its own OnChange.
        WheelCase{
            "ManyNotchesInOneEvent", smDecimal, 0, {360}, {"change 1", "change 2", "change 3"}},
        // A high-resolution wheel: quarters add up to a notch.
        WheelCase{"QuartersAddUp", smDecimal, 2, {30, 30, 30, 30, 30}, {"change 3"}},
        // A touchpad that turns back drops what it gathered the other way.
        WheelCase{"TurningBackStartsAgain", smDecimal, 2, {90, -30, 90}, {}},
        WheelCase{"FinerDownToo", smDecimal, 2, {-100, -20, -240}, {"change 1", "change 0"}}),
    [](const testing::TestParamInfo<WheelCase>& info) { return info.param.name; });

TEST_F(SwitchTest, WithoutWheelStepsTheWheelDoesNothing) {
    EXPECT_FALSE(sw->WheelSteps()); // the default
    Show();
    Start(smDecimal, 4);
    sw->SetFocus();
    Pump();
    log.entries.clear();
    platform.Wheel(Window(), kX, kY, 240);
    platform.Wheel(Window(), kOutX, kOutY, -240);
    Pump();
    EXPECT_EQ(sw->Position(), 4);
    EXPECT_EQ(log.entries, Log{});
}

// What the wheel is given to: the switch under the pointer, else the focused one while nothing
// under the pointer takes the wheel.
class TWheelTaker : public TWinControl {
public:
    using TWinControl::TWinControl;
    int turns = 0;

protected:
    bool DoMouseWheel(TShiftState, int wheelDelta, TPoint) override {
        turns += wheelDelta;
        return true;
    }
};

TEST_F(SwitchTest, TheFocusedSwitchTurnsOnlyWhileNothingUnderThePointerScrolls) {
    auto* scroller = NewComponent<TWheelTaker>(top.get());
    scroller->SetBounds(100, 10, 60, 60);
    scroller->SetParent(top.get());
    auto* other = NewComponent<TktRotarySwitch>(top.get());
    other->SetBounds(60, 10, 30, 50);
    other->SetWheelSteps(true);
    other->SetParent(top.get());
    sw->SetWheelSteps(true);
    Show();
    Start(smDecimal, 4);

    platform.Wheel(Window(), 170, 90, 120); // over nothing, the switch without the focus
    Pump();
    EXPECT_EQ(sw->Position(), 4);

    sw->SetFocus();
    platform.Wheel(Window(), 170, 90, 120); // over nothing: the focused switch
    Pump();
    EXPECT_EQ(sw->Position(), 5);

    platform.Wheel(Window(), 120, 30, 120); // over a control that scrolls
    Pump();
    EXPECT_EQ(sw->Position(), 5);
    EXPECT_EQ(scroller->turns, 120);

    platform.Wheel(Window(), 70, 30, 120); // over another switch: that one turns
    Pump();
    EXPECT_EQ(sw->Position(), 5);
    EXPECT_EQ(other->Position(), 1);

    sw->SetEnabled(false); // a disabled switch takes nothing
    platform.Wheel(Window(), kX, kY, 120);
    Pump();
    EXPECT_EQ(sw->Position(), 5);
}

// Records the events as handlers see them.
class TWheelLog : public TObject {
public:
    std::vector<std::string> entries;
    bool handleWheel = false;
    void Wheel(TObject*, TShiftState shift, int delta, TPoint pos, bool& handled) {
        entries.push_back("wheel " + std::to_string(delta) + " at " + std::to_string(pos.X) + "," +
                          std::to_string(pos.Y) + (shift.Contains(ssCtrl) ? " ctrl" : ""));
        handled = handleWheel;
    }
    void Up(TObject*, TShiftState, TPoint, bool&) { entries.push_back("up"); }
    void Down(TObject*, TShiftState, TPoint, bool& handled) {
        entries.push_back("down");
        handled = true;
    }
    void HWheel(TObject*, TShiftState, int delta, TPoint, bool&) {
        entries.push_back("hwheel " + std::to_string(delta));
    }
};

TEST_F(SwitchTest, HandlersComeFirstAndCanKeepTheTurnFromTheSwitch) {
    TWheelLog wheel;
    sw->OnMouseWheel = TMouseWheelEvent::Make(&wheel, &TWheelLog::Wheel);
    sw->OnMouseWheelUp = TMouseWheelUpDownEvent::Make(&wheel, &TWheelLog::Up);
    sw->OnMouseWheelDown = TMouseWheelUpDownEvent::Make(&wheel, &TWheelLog::Down);
    sw->OnMouseHWheel = TMouseWheelEvent::Make(&wheel, &TWheelLog::HWheel);
    sw->SetWheelSteps(true);
    Show();
    Start(smDecimal, 4);
    const TRect screen = top->Host()->ScreenBounds();

    platform.Wheel(Window(), kX, kY, 120, false, kModCtrl);
    Pump();
    // The up handler did not handle the notch: the switch stepped.
    EXPECT_EQ(wheel.entries,
              (std::vector<std::string>{"wheel 120 at " + std::to_string(screen.Left + kX) + "," +
                                            std::to_string(screen.Top + kY) + " ctrl",
                                        "up"}));
    EXPECT_EQ(sw->Position(), 5);

    wheel.entries.clear();
    platform.Wheel(Window(), kX, kY, -120); // the down handler handles it
    Pump();
    EXPECT_EQ(wheel.entries.back(), "down");
    EXPECT_EQ(sw->Position(), 5);

    wheel.entries.clear();
    wheel.handleWheel = true; // OnMouseWheel handles it: no notch, no step
    platform.Wheel(Window(), kX, kY, 120);
    Pump();
    EXPECT_EQ(wheel.entries.size(), 1u);
    EXPECT_EQ(sw->Position(), 5);

    wheel.entries.clear();
    platform.Wheel(Window(), kX, kY, -120, true); // horizontal: its own event, no step
    Pump();
    EXPECT_EQ(wheel.entries, std::vector<std::string>{"hwheel -120"});
    EXPECT_EQ(sw->Position(), 5);
}

TEST_F(SwitchTest, AHugeTurnStepsToTheEndAndNoFurther) {
    sw->SetWheelSteps(true);
    Show();
    Start(smDecimal, 0);
    platform.Wheel(Window(), kX, kY, 1 << 30); // more than a message holds
    Pump();
    EXPECT_EQ(sw->Position(), 9);
    platform.Wheel(Window(), kX, kY, -(1 << 30));
    Pump();
    EXPECT_EQ(sw->Position(), 0);
}

} // namespace
