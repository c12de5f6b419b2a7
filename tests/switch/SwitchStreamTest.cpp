// The switch read from and written to form streams.
#include "SwitchTestSupport.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/Reader.h"
#include "kt/classes/Writer.h"

using namespace kt;
using namespace kt::switch_test;

namespace {

// A root that holds one switch and answers its OnChange, noting the position seen.
class TSwitchHolder : public TWinControl {
    KT_CLASS(TSwitchHolder, TWinControl)
public:
    using TWinControl::TWinControl;
    // Read lets the stream fill this field through the class information below; Made sets it by
    // hand.
    TktRotarySwitch* Switch1 = nullptr;
    // The positions in the order of the OnChange calls, so tests can check both how often it ran
    // and what it saw.
    std::vector<int> seen;
    // The position is taken from Switch1 and not from the sender, so the field must already be
    // filled when OnChange runs during reading.
    void Switch1Change(TObject*) { seen.push_back(Switch1->Position()); }
};

// The information is built at the first call and kept for the rest of the program. The names given
// here are the ones the streams use, such as "OnChange = Switch1Change".
const TClassInfo& TSwitchHolder::StaticClass() {
    using C = TSwitchHolder;
    static const auto info = TClassBuilder<C>("TSwitchHolder")
                                 .Field("Switch1", &C::Switch1)
                                 .Method("Switch1Change", &C::Switch1Change)
                                 .Build();
    return *info;
}

// Each test works on `holder`, either read from text by Read or built by Made, and Written turns
// it back into text.
class SwitchStream : public testing_support::HeadlessWindowTest {
protected:
    // Every property line passed in must end with a newline, because "  end" is appended directly.
    // Each call replaces the holder, so references to the former one, its switch and its list are
    // invalid afterwards.
    TSwitchHolder& Read(const std::string& switchProperties) {
        holder = std::make_unique<TSwitchHolder>(nullptr);
        ReadComponentFromStream(ObjectTextToBinary("object Holder: TSwitchHolder\n"
                                                   "  object Switch1: TktRotarySwitch\n" +
                                                   switchProperties + "  end\nend\n"),
                                holder.get());
        return *holder;
    }
    // The text form of the switch's entry in the holder's stream.
    std::string Written() {
        const std::string text = ObjectBinaryToText(WriteComponentToStream(holder.get()));
        // The holder's own properties are cut off in front, but its closing "end" stays, which is
        // why the expected texts finish with two. Without a switch the whole text comes back, so a
        // failing test shows it.
        const size_t at = text.find("  object Switch1");
        return at == std::string::npos ? text : text.substr(at);
    }
    // A holder with a switch made by code.
    TktRotarySwitch& Made() {
        holder = std::make_unique<TSwitchHolder>(nullptr);
        holder->SetName("Holder");
        holder->Switch1 = NewComponent<TktRotarySwitch>(holder.get());
        // Written finds the switch in the stream by this name.
        holder->Switch1->SetName("Switch1");
        holder->Switch1->SetParent(holder.get());
        return *holder->Switch1;
    }
    std::unique_ptr<TSwitchHolder> holder;
};

TEST_F(SwitchStream, OnChangeRunsWhileReadingAndModeDoesNotResetThePosition) {
    // OnChange stands first so that the handler is in place when Position is read. SwitchMode
    // comes last, so 12 is stored while the switch is still decimal and must survive the change.
    TSwitchHolder& h = Read("    OnChange = Switch1Change\n"
                            "    Position = 12\n"
                            "    SwitchMode = smHexadecimal\n");
    ASSERT_NE(h.Switch1, nullptr);
    EXPECT_EQ(h.seen, std::vector<int>{12}); // once, with the position already stored
    EXPECT_EQ(h.Switch1->Position(), 12);
    EXPECT_EQ(h.Switch1->SwitchMode(), smHexadecimal);
    EXPECT_FALSE(h.Switch1->Loading());
    EXPECT_TRUE(h.Switch1->Painter()->Ready()); // Loaded set it up with what was read
    EXPECT_EQ(h.Switch1->Painter()->PositionCount(), 16);
}

TEST_F(SwitchStream, PositionOutsideTheModeIsKeptAndRewritingItDoesNothing) {
    TSwitchHolder& h = Read("    OnChange = Switch1Change\n"
                            "    Position = 12\n");
    TktRotarySwitch& s = *h.Switch1;
    EXPECT_EQ(s.Position(), 12);
    EXPECT_EQ(s.SwitchMode(), smDecimal);
    // Writing the value already held is not checked against the mode. A different value outside
    // it, 13, throws and leaves 12 in place.
    EXPECT_NO_THROW(s.SetPosition(12));
    EXPECT_EQ(h.seen.size(), 1u);
    EXPECT_THROW(s.SetPosition(13), Exception);
    EXPECT_EQ(s.Position(), 12);
    // A valid position is accepted from outside the range, and the handler runs for it: 12 came
    // from reading, 9 from here.
    s.SetPosition(9);
    EXPECT_EQ(h.seen, (std::vector<int>{12, 9}));
}

// A decimal switch read at 12 (or -5) steps from there into the mode: a left click leaves 12
// (past the last detent), a right click or the down arrow turns it to the last detent, the
// space bar to 3; at -5 the right click leaves it, the left click and the up arrow give 0.
TEST_F(SwitchStream, APositionOutsideTheModeStepsFromWhereItIs) {
    // The space bar adds one and wraps into 0 to 9: 12 gives 13 and so 3, while -5 gives -4 and so
    // 6. A plain % in C++ would leave -4 negative.
    const struct {
        int read;
        const char* input;
        int position;
    } cases[] = {{12, "left click", 12}, {12, "right click", 9}, {12, "down arrow", 9},
                 {12, "space bar", 3},   {-5, "left click", 0},  {-5, "right click", -5},
                 {-5, "up arrow", 0},    {-5, "space bar", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.read) + ", " + c.input);
        // Every case reads a new holder, so no position or focus carries over from the one before.
        TSwitchHolder& h = Read("    Position = " + std::to_string(c.read) + "\n");
        h.SetBounds(0, 0, 100, 100);
        h.HandleNeeded();
        TEventLoop::Instance().ProcessMessages();
        const WindowId window = h.Host()->Window();
        // Only the keys need the focus. The first letter of the input picks the key or button: 's'
        // is space, 'u' is up, and any other key case is down.
        if (!std::string(c.input).ends_with("click")) {
            h.Switch1->SetFocus();
            platform.Key(window, c.input[0] == 's'   ? VK_SPACE
                                 : c.input[0] == 'u' ? VK_UP
                                                     : VK_DOWN);
        } else {
            // The switch has its default bounds, 30 x 50 at the top left corner, so the point (10,
            // 20) lies on it.
            platform.Click(window, c.input[0] == 'l' ? MouseButtonId::Left : MouseButtonId::Right,
                           10, 20);
        }
        // Input is queued by the platform and reaches the switch only when the messages are
        // processed.
        TEventLoop::Instance().ProcessMessages();
        EXPECT_EQ(h.Switch1->Position(), c.position);
    }
}

// The space bar steps from the last position a stream can hold without overflowing.
TEST_F(SwitchStream, SpaceBarFromTheLargestPosition) {
    TSwitchHolder& h = Read("    OnChange = Switch1Change\n"
                            "    Position = 2147483647\n");
    h.SetBounds(0, 0, 100, 100);
    // The window has to exist before the switch can take the focus and the key can be sent to it.
    h.HandleNeeded();
    h.Switch1->SetFocus();
    platform.Key(h.Host()->Window(), VK_SPACE);
    TEventLoop::Instance().ProcessMessages();
    EXPECT_EQ(h.Switch1->Position(), 8); // (2^31) mod 10
}

TEST_F(SwitchStream, DefaultsAreNotWrittenButTabStopAndSizeAre) {
    Made();
    // Position, mode and colour are left out at their defaults. TabStop appears because the switch
    // turns it on itself while the declared default is False.
    EXPECT_EQ(Written(), "  object Switch1: TktRotarySwitch\n"
                         "    Left = 0\n"
                         "    Top = 0\n"
                         "    Width = 30\n"
                         "    Height = 50\n"
                         "    TabOrder = 0\n"
                         "    TabStop = True\n"
                         "  end\n"
                         "end\n");
}

TEST_F(SwitchStream, ChangedPropertiesAreWrittenInDeclarationOrderAndReadBack) {
    TktRotarySwitch& s = Made();
    s.SetBounds(24, 40, 40, 70);
    s.SetAllowArrowKeys(false);
    s.SetBackgroundColor(clRed);
    // In code the mode must come first, since a decimal switch refuses 11. The stream has Position
    // before SwitchMode, which works because reading accepts a position outside the mode.
    s.SetSwitchMode(smHexadecimal);
    s.SetPosition(11);
    // The handler is a method of the holder that its class information lists, so it can be written
    // by name.
    s.OnChange = TNotifyEvent::Make(holder.get(), &TSwitchHolder::Switch1Change);
    s.SetTabStop(false);
    const std::string written = Written();
    EXPECT_EQ(written, "  object Switch1: TktRotarySwitch\n"
                       "    Left = 24\n"
                       "    Top = 40\n"
                       "    Width = 40\n"
                       "    Height = 70\n"
                       "    AllowArrowKeys = False\n"
                       "    BackgroundColor = clRed\n"
                       "    OnChange = Switch1Change\n"
                       "    Position = 11\n"
                       "    SwitchMode = smHexadecimal\n"
                       "    TabOrder = 0\n"
                       "    TabStop = False\n"
                       "  end\n"
                       "end\n");

    // Takes the lines between the "object" line and the first "  end", which is the form Read
    // expects.
    const std::string properties =
        written.substr(written.find('\n') + 1, written.find("  end") - written.find('\n') - 1);
    // Read destroys the first holder, so `s` must not be used from here on; `written` and
    // `properties` are copies and stay valid.
    TSwitchHolder& h = Read(properties);
    EXPECT_EQ(h.Switch1->BoundsRect(), Bounds(24, 40, 40, 70));
    EXPECT_FALSE(h.Switch1->AllowArrowKeys());
    EXPECT_EQ(h.Switch1->BackgroundColor(), clRed);
    EXPECT_EQ(h.Switch1->Position(), 11);
    EXPECT_EQ(h.Switch1->SwitchMode(), smHexadecimal);
    // Written although it is the declared default: the constructors would turn it back on.
    EXPECT_FALSE(h.Switch1->TabStop());
    // The handler was found again by its name and ran once, for the position that was read.
    EXPECT_EQ(h.seen, std::vector<int>{11});
}

TEST_F(SwitchStream, BadSwitchModeIsAReadError) {
    // smOctal names no mode. The next line gives a string where a number belongs; both must end
    // the reading with an exception.
    EXPECT_THROW(Read("    SwitchMode = smOctal\n"), EReadError);
    EXPECT_THROW(Read("    Position = 'four'\n"), EReadError);
}

} // namespace

namespace {

TEST_F(SwitchStream, ShowFocusAndWheelStepsAreWrittenWhenOnAndReadBack) {
    TktRotarySwitch& s = Made();
    s.SetShowFocus(true);
    s.SetWheelSteps(true);
    const std::string written = Written();
    // Only the single lines are looked for here, and the whole text is printed if one is missing.
    EXPECT_NE(written.find("    ShowFocus = True\n"), std::string::npos) << written;
    EXPECT_NE(written.find("    WheelSteps = True\n"), std::string::npos) << written;
    TSwitchHolder& h = Read("    ShowFocus = True\n    WheelSteps = True\n");
    EXPECT_TRUE(h.Switch1->ShowFocus());
    EXPECT_TRUE(h.Switch1->WheelSteps());
    // Both options stay off when the stream does not mention them. This second Read ends the life
    // of `h`.
    TSwitchHolder& plain = Read("    Position = 2\n");
    EXPECT_FALSE(plain.Switch1->ShowFocus());
    EXPECT_FALSE(plain.Switch1->WheelSteps());
}

} // namespace
