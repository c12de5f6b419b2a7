// Setting and the switches: writing it turns them, turning one rewrites it.
#include "PanelTestSupport.h"

#include <algorithm>

using namespace kt;
using namespace kt::panel_test;

namespace {

// The tests compare the whole text, with its line break and the names of property and class.
const char* const kLengthError = "Invalid assignment to property \"Setting\" in "
                                 "TktRotarySwitchPanel:\r\nNumber of digits must match number "
                                 "of switches";
// This one names the switch's class and its Position: the refusal comes from the switch and passes
// through SetSetting unchanged.
const char* const kPositionError = "Invalid assignment to property \"Position\" in "
                                   "TktRotarySwitch:\r\nValue must be compatible with the "
                                   "\"SwitchMode\" property";

// The tests here need a window from the start, since the panel has its switches only while it has
// one.
class PanelSetting : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        Show();
    }
};

TEST_F(PanelSetting, ANewPanel) {
    EXPECT_EQ(panel->Setting(), "0000");
    EXPECT_EQ(panel->NumSwitches(), 4);
    EXPECT_EQ(Positions(), std::vector<int>(4, 0));
    // Ten positions, because a new panel's switches are decimal.
    EXPECT_EQ(panel->Painter().PositionCount(), 10);
    EXPECT_EQ(panel->Painter().BackgroundColor(), clBtnFace);
}

TEST_F(PanelSetting, EachSwitchThatChangesRaisesOneEventInOrder) {
    panel->SetSetting("0000"); // the stored value: nothing
    EXPECT_TRUE(log.settings.empty());
    panel->SetSetting("1020");
    EXPECT_EQ(Positions(), (std::vector<int>{1, 0, 2, 0}));
    // Only digits 0 and 2 differ from "0000", so there are two events. At the first one Setting
    // reads "1000", as switch 2 has not been turned yet.
    EXPECT_EQ(log.settings, (std::vector<std::string>{"1000", "1020"}));
    // The sender is the panel, not the switch that turned.
    EXPECT_EQ(log.senders, (std::vector<TObject*>{panel, panel}));
}

TEST_F(PanelSetting, ADigitTheSwitchRefusesStopsThereAndSaysWhy) {
    try {
        // In decimal mode the switches take 1 and 2, then the third refuses A (10), and the 4 is
        // not reached.
        panel->SetSetting("12A4");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), kPositionError);
    }
    EXPECT_EQ(log.settings, (std::vector<std::string>{"1000", "1200"}));
    // Nothing is rolled back. Setting shows what the switches really stand at, not the text that
    // was written.
    EXPECT_EQ(panel->Setting(), "1200");
    EXPECT_EQ(Positions(), (std::vector<int>{1, 2, 0, 0}));
}

TEST_F(PanelSetting, HexDigitsOfEitherCaseAndOtherCharacters) {
    panel->Switches().SetSwitchMode(smHexadecimal);
    panel->SetSetting("12ab");
    EXPECT_EQ(Positions(), (std::vector<int>{1, 2, 10, 11}));
    EXPECT_EQ(panel->Setting(), "12ab"); // kept as written
    ClickSwitch(0, MouseButtonId::Left);
    EXPECT_EQ(panel->Setting(), "22AB"); // the next change rewrites it all
    // Z is no hexadecimal digit and counts as 0, so switch 2 turns to 0 while the text keeps its
    // Z.
    panel->SetSetting("12Z0");
    EXPECT_EQ(Positions(), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(panel->Setting(), "12Z0");
    // The table takes the ends of the three digit ranges and their neighbours: '/' and ':' lie
    // around 0 to 9, '@' and 'G' around A to F, '`' and 'g' around a to f. '\xff' is negative
    // where char is signed, so it must not serve as an index unconverted.
    for (const auto& [c, v] : std::vector<std::pair<char, int>>{{'0', 0},
                                                                {'9', 9},
                                                                {'A', 10},
                                                                {'F', 15},
                                                                {'a', 10},
                                                                {'f', 15},
                                                                {'G', 0},
                                                                {'g', 0},
                                                                {'/', 0},
                                                                {':', 0},
                                                                {'@', 0},
                                                                {'`', 0},
                                                                {' ', 0},
                                                                {'\xff', 0}})
        EXPECT_EQ(TktRotarySwitchPanel::HexDigitValue(c), v) << c;
}

TEST_F(PanelSetting, AWrongLengthIsRefusedAndChangesNothing) {
    panel->SetSetting("1234");
    log.Clear();
    // Too short, too long and empty: no length but the number of switches will do.
    for (const char* bad : {"123", "12345", ""}) {
        try {
            panel->SetSetting(bad);
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), kLengthError);
        }
    }
    EXPECT_EQ(panel->Setting(), "1234");
    // The length is checked before any switch turns, so unlike a refused digit it leaves no part
    // of the value behind.
    EXPECT_EQ(Positions(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(log.settings.empty());
}

TEST_F(PanelSetting, AClickRaisesOneEventWithSettingAlreadyRewritten) {
    MakeDemoPanel();
    // Building the demo panel may have logged events, and the counts below start from none.
    log.Clear();
    ClickSwitch(3, MouseButtonId::Left);
    // The log holds Setting as the handler saw it, so B instead of A shows that it was rewritten
    // before the event.
    EXPECT_EQ(log.settings, (std::vector<std::string>{"104B022F"}));
    EXPECT_EQ(log.senders, (std::vector<TObject*>{panel}));
    ClickSwitch(0, MouseButtonId::Right);
    EXPECT_EQ(panel->Setting(), "004B022F");
    // At the ends a click changes nothing and raises nothing.
    ClickSwitch(7, MouseButtonId::Left);
    // Switch 1 is at 0 and cannot step down, just as switch 7 at F cannot step up.
    ClickSwitch(1, MouseButtonId::Right);
    // The two are the step from A to B and the one from 1 to 0.
    EXPECT_EQ(log.settings.size(), 2u);
    EXPECT_EQ(panel->Setting(), "004B022F");
    // The space bar wraps.
    panel->Switch(7)->SetFocus();
    // From F, the last of sixteen positions, the space bar goes on to 0 where a click would stop.
    platform.Key(Window(), VK_SPACE);
    Pump();
    EXPECT_EQ(panel->Setting(), "004B0220");
}

TEST_F(PanelSetting, TheTemplatesWheelStepsTurnsTheSwitchUnderThePointer) {
    MakeDemoPanel();
    // The pointer is put over the switch in window coordinates and the focus is left alone, so
    // only the place decides which switch turns.
    const auto wheelAt = [&](int index, int delta) {
        const TPoint p = panel->Switch(index)->ClientToWindow({10, 20});
        platform.Wheel(Window(), p.X, p.Y, delta);
        Pump();
    };
    log.Clear();
    wheelAt(3, 120); // off by default
    EXPECT_EQ(panel->Setting(), "104A022F");
    panel->Switches().SetWheelSteps(true);
    for (int i = 0; i < panel->SwitchCount(); ++i)
        EXPECT_TRUE(panel->Switch(i)->WheelSteps());
    // 240 is two notches of 120, and each one is a step with its own event: B, then C.
    wheelAt(3, 240);
    wheelAt(7, 120); // at F already
    // Three notches down from 1: the first reaches 0 and raises an event, the other two find the
    // switch at its end.
    wheelAt(0, -360);
    EXPECT_EQ(log.settings, (std::vector<std::string>{"104B022F", "104C022F", "004C022F"}));
}

// A change of the switches' mode that some digits do not fit: those switches go to 0, Setting
// says so, and nothing raises.
TEST_F(PanelSetting, AModeThatRefusesDigitsTurnsThemToZero) {
    panel->Switches().SetSwitchMode(smHexadecimal);
    // The positions are 9, 10, 0 and 15, of which 10 and 15 do not exist in decimal mode.
    panel->SetSetting("9a0F");
    log.Clear();
    panel->Switches().SetSwitchMode(smDecimal);
    EXPECT_EQ(Positions(), (std::vector<int>{9, 0, 0, 0}));
    EXPECT_EQ(panel->Setting(), "9000");
    EXPECT_TRUE(log.settings.empty());
    for (int i = 0; i < 4; ++i) {
        // The switches must still be children of the panel, in the new mode and in their places,
        // after the refused digits were dealt with.
        EXPECT_EQ(panel->Switch(i)->Parent(), panel);
        EXPECT_EQ(panel->Switch(i)->SwitchMode(), smDecimal);
        EXPECT_EQ(panel->Switch(i)->Left(), panel->SwitchesLeft() + 32 * i);
    }
    // Without a refused digit a re-configuration keeps Setting as written.
    panel->Switches().SetSwitchMode(smHexadecimal);
    // The small a is the test: a rewritten Setting would read "9A01".
    panel->SetSetting("9a01");
    panel->Labels().SetSwitchLabel("Bits"); // re-configures too
    EXPECT_EQ(panel->Setting(), "9a01");
    EXPECT_EQ(Positions(), (std::vector<int>{9, 10, 0, 1}));
}

TEST_F(PanelSetting, WholeSettingsObjectsAreCopiedIntoThePanelsOwn) {
    TktRotarySwitchWrapper templ;
    templ.SetSwitchMode(smHexadecimal);
    templ.SetWidth(20);
    TktRotarySwitchWrapper* own = &panel->Switches();
    panel->SetSwitches(&templ);
    // A null pointer is ignored, so the width of 20 copied just before stays.
    panel->SetSwitches(nullptr);
    // The panel keeps its own object and takes over the values only; a reference to it stays good,
    // and templ may go at the end of the test.
    EXPECT_EQ(&panel->Switches(), own);
    EXPECT_EQ(own->Width(), 20);
    EXPECT_EQ(panel->Switch(0)->Width(), 20);
    EXPECT_EQ(panel->Switch(0)->SwitchMode(), smHexadecimal);
    // Its handler stays the panel's: a later change reaches the panel.
    own->SetWidth(25);
    EXPECT_EQ(panel->Switch(0)->Width(), 25);

    TktRotarySwitchPanelParams params;
    params.SetFaceColor(clTeal);
    params.SetBorderStyle(bsRaised);
    panel->SetPanelParams(&params);
    panel->SetPanelParams(nullptr);
    EXPECT_EQ(panel->PanelParams().FaceColor(), clTeal);
    // The face colour also has to reach the painter, which draws the switches' background with it.
    EXPECT_EQ(panel->Painter().BackgroundColor(), clTeal);
    panel->PanelParams().SetFaceColor(clOlive);
    EXPECT_EQ(panel->Painter().BackgroundColor(), clOlive);

    TktRotarySwitchPanelLabels labels;
    labels.SetLabelVisible(false);
    // Measured with the caption still shown; hiding it frees its width and its inner margin.
    const int before = panel->Width();
    panel->SetLabels(&labels);
    panel->SetLabels(nullptr);
    EXPECT_FALSE(panel->Labels().LabelVisible());
    EXPECT_LT(panel->Width(), before);
    EXPECT_TRUE(log.settings.empty());
}

// A child switch turned without telling the panel: the next change of any switch rebuilds
// Setting from every switch's position, not only the changed one's digit.
class TCalls : public TObject {
public:
    int count = 0;
    void Call(TObject*) { ++count; }
};

// One way of turning switch 1, the second digit, behind the panel's back, and the Setting expected
// after the next click on switch 3.
struct TUnseenTurn {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the counter comes in as a
    // parameter.
    void (*turn)(TktRotarySwitchPanel& panel, TCalls& other); // switch 2 goes to 0 or 5
    const char* expected;
};

// googletest finds this function by the type's namespace and prints the name rather than the bytes
// of the struct.
void PrintTo(const TUnseenTurn& c, std::ostream* os) {
    *os << c.name;
}

// It derives from PanelTest and not from PanelSetting, so the test has to call Show itself.
class PanelUnseenTurn : public PanelTest, public testing::WithParamInterface<TUnseenTurn> {};

TEST_P(PanelUnseenTurn, TheNextChangeRebuildsSettingFromAllSwitches) {
    Show();
    panel->SetSetting("3232");
    // The last digit goes from 2 to 3. This first change puts the panel in the state where
    // updating one digit would be enough, which is what the test is after.
    ClickSwitch(3, MouseButtonId::Left); // Setting now follows the switches digit by digit
    ASSERT_EQ(panel->Setting(), "3233");
    TCalls other;
    GetParam().turn(*panel, other);
    // Cleared after the turn, so that the log holds the event of the next click alone.
    log.Clear();
    ClickSwitch(3, MouseButtonId::Left);
    // Switch 3 steps from 3 to 4. Had the panel replaced only that digit, the text would be
    // "3234", with the stale 2 of switch 1.
    EXPECT_EQ(log.settings, std::vector<std::string>{GetParam().expected});
    EXPECT_EQ(panel->Setting(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    , PanelUnseenTurn,
    testing::Values(TUnseenTurn{"ANewMode",
                                [](TktRotarySwitchPanel& p, TCalls&) {
                                    // Giving the switch a new mode puts it back to 0, hence
                                    // "3034".
                                    p.Switch(1)->SetSwitchMode(smHexadecimal);
                                },
                                "3034"},
                    TUnseenTurn{"AssignedFromAnotherSwitch",
                                [](TktRotarySwitchPanel& p, TCalls&) {
                                    auto source = TktRotarySwitch::CreateWithoutPainter();
                                    source->SetPosition(5);
                                    // The source takes the bounds of switch 1, so the position 5
                                    // is the difference that counts.
                                    source->SetBounds(p.Switch(1)->Left(), p.Switch(1)->Top(),
                                                      p.Switch(1)->Width(), p.Switch(1)->Height());
                                    p.Switch(1)->Assign(source.get());
                                },
                                "3534"},
                    TUnseenTurn{"ItsOnChangeHookedElsewhere",
                                [](TktRotarySwitchPanel& p, TCalls& other) {
                                    // This replaces the switch's handler, so the panel does not
                                    // hear of the turn below.
                                    p.Switch(1)->OnChange =
                                        TNotifyEvent::Make(&other, &TCalls::Call);
                                    p.Switch(1)->SetPosition(0);
                                    // Shows that the switch did raise its event, and that it went
                                    // to the new handler.
                                    EXPECT_EQ(other.count, 1);
                                },
                                "3034"}),
    [](const testing::TestParamInfo<TUnseenTurn>& info) { return info.param.name; });

TEST_F(PanelSetting, AThousandDigitsTurnEverySwitch) {
    panel->Switches().SetSwitchMode(smHexadecimal);
    panel->SetNumSwitches(1000);
    std::string value;
    // 7 and 16 have no common factor, so the digits run through all sixteen values before they
    // repeat: 1, 8, F, 6 and so on.
    for (int i = 0; i < 1000; ++i)
        value += "0123456789ABCDEF"[(i * 7 + 1) % 16];
    panel->SetSetting(value);
    // One event for each switch that changed: all but those at 0.
    EXPECT_EQ(log.settings.size(), size_t(1000 - std::count(value.begin(), value.end(), '0')));
    EXPECT_EQ(log.settings.back(), value);
    // At the first event only switch 0 has turned, so the text starts with "10".
    EXPECT_EQ(log.settings[0].substr(0, 2), value.substr(0, 1) + "0");
    EXPECT_EQ(panel->Setting(), value);
    // The first digit is 1, so one step down makes it 0 and the other 999 stay.
    ClickSwitch(0, MouseButtonId::Right);
    EXPECT_EQ(panel->Setting(), "0" + value.substr(1));
}

} // namespace

namespace {

TEST_F(PanelSetting, SwitchesFollowThePanelsShowHintAndHaveItsHint) {
    panel->SetHint("Digits|The panel's setting");
    // Both directions are tried, on and off again.
    for (bool shown : {false, true, false}) {
        panel->SetShowHint(shown);
        // The count goes from 4 to 2, 3 and 2, a different one on each pass, since the present
        // count would be ignored and the switches kept.
        panel->SetNumSwitches(shown ? 3 : 2); // made afresh and configured again
        for (int i = 0; i < panel->NumSwitches(); ++i) {
            EXPECT_EQ(panel->Switch(i)->ShowHint(), shown);
            // They follow the panel through ParentShowHint; a value set on the switch itself would
            // have turned that off.
            EXPECT_TRUE(panel->Switch(i)->ParentShowHint());
            EXPECT_EQ(panel->Switch(i)->Hint(), "");
        }
    }
}

} // namespace
