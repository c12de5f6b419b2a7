// The Position, SwitchMode and BackgroundColor writers.
#include "SwitchTestSupport.h"

using namespace kt;
using namespace kt::switch_test;

namespace {

// Checks the writers of the position, the mode and the background colour by the value they store
// and by what they leave in the shared log. An accepted new value asks for one repaint, and a new
// position raises OnChange after that; a refused or unchanged value leaves the log empty. The
// parameterised fixtures run one check over several modes and values, and use Start to reach the
// first state with an empty log. The last test reads what a newly made switch holds before
// anything is written to it.
const char* const kRangeMessage = "Invalid assignment to property \"Position\" in "
                                  "TktRotarySwitch:\r\nValue must be compatible with the "
                                  "\"SwitchMode\" property";

struct RangeCase {
    TktSwitchMode mode;
    int start;
    int value;
};

class PositionOutOfRange : public SwitchTest, public testing::WithParamInterface<RangeCase> {};

// The start must be valid for its mode, or Start would throw outside the try block.
TEST_P(PositionOutOfRange, RaisesTheMessageAndChangesNothing) {
    const RangeCase& c = GetParam();
    Start(c.mode, c.start);
    try {
        sw->SetPosition(c.value);
        FAIL() << "no exception for " << c.value;
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), kRangeMessage);
    }
    EXPECT_EQ(sw->Position(), c.start);
    EXPECT_EQ(log.entries, Log{}); // no repaint request, no OnChange
}

// 10 and 16 are the first values past the ranges 0 to 9 and 0 to 15, and -1 is the first below
// both.
INSTANTIATE_TEST_SUITE_P(Switch, PositionOutOfRange,
                         testing::Values(RangeCase{smDecimal, 3, 10}, RangeCase{smDecimal, 3, -1},
                                         RangeCase{smHexadecimal, 15, 16},
                                         RangeCase{smHexadecimal, 0, -1},
                                         RangeCase{smHexadecimal, 4, 1000000}));

struct InRangeCase {
    TktSwitchMode mode;
    int value;
};

class PositionInRange : public SwitchTest, public testing::WithParamInterface<InRangeCase> {};

// Start uses 1 because no case writes 1, and writing the current value would log nothing. The
// handler reads the position from the sender, so "change 9" also proves that 9 was stored before
// the event.
TEST_P(PositionInRange, StoresRepaintsThenRaisesOnChange) {
    const InRangeCase& c = GetParam();
    Start(c.mode, 1);
    sw->SetPosition(c.value);
    EXPECT_EQ(sw->Position(), c.value);
    EXPECT_EQ(log.entries, (Log{"invalidate", "change " + std::to_string(c.value)}));
    EXPECT_EQ(log.changeSenders, std::vector<TObject*>{sw});
}

INSTANTIATE_TEST_SUITE_P(Switch, PositionInRange,
                         testing::Values(InRangeCase{smDecimal, 0}, InRangeCase{smDecimal, 9},
                                         InRangeCase{smHexadecimal, 15}));

TEST_F(SwitchTest, WritingTheCurrentPositionDoesNothing) {
    Start(smHexadecimal, 7);
    sw->SetPosition(7);
    EXPECT_EQ(log.entries, Log{});
}

struct ModeCase {
    TktSwitchMode from;
    int position;
    TktSwitchMode to;
};

class ModeChange : public SwitchTest, public testing::WithParamInterface<ModeCase> {};

// The position goes to 0 even where the old one fits the new mode, as 5 does in hexadecimal.
// OnChange stays silent though the position has moved, so a handler does not learn of the reset.
// Starting from 0 still gives exactly one repaint request.
TEST_P(ModeChange, ResetsPositionWithoutOnChangeRebuildsAndRepaints) {
    const ModeCase& c = GetParam();
    Show();
    Start(c.from, c.position);
    sw->SetSwitchMode(c.to);
    EXPECT_EQ(sw->SwitchMode(), c.to);
    EXPECT_EQ(sw->Position(), 0);
    EXPECT_EQ(log.entries, Log{"invalidate"});
    EXPECT_EQ(sw->Painter()->PositionCount(), c.to == smDecimal ? 10 : 16);
    EXPECT_EQ(sw->Painter()->Hexadecimal(), c.to == smHexadecimal);
}

INSTANTIATE_TEST_SUITE_P(Switch, ModeChange,
                         testing::Values(ModeCase{smHexadecimal, 12, smDecimal},
                                         ModeCase{smDecimal, 5, smHexadecimal},
                                         ModeCase{smDecimal, 0, smHexadecimal}));

// A write that did not compare first would reset 5 to 0.
TEST_F(SwitchTest, WritingTheCurrentModeKeepsThePosition) {
    Start(smDecimal, 5);
    sw->SetSwitchMode(smDecimal);
    EXPECT_EQ(sw->Position(), 5);
    EXPECT_EQ(log.entries, Log{});
}

TEST_F(SwitchTest, BackgroundColorRebuildsThePainterAndRepaints) {
    Show();
    log.entries.clear();
    sw->SetBackgroundColor(clRed);
    EXPECT_EQ(sw->Painter()->BackgroundColor(), clRed);
    EXPECT_EQ(log.entries, Log{"invalidate"});
    log.entries.clear();
    // The same colour again must neither rebuild nor repaint.
    sw->SetBackgroundColor(clRed);
    EXPECT_EQ(log.entries, Log{});
}

TEST_F(SwitchTest, ConstructorDefaults) {
    auto fresh = TktRotarySwitch::CreateWithoutPainter();
    EXPECT_EQ(fresh->Painter(), nullptr);
    EXPECT_EQ(fresh->Owner(), nullptr);
    EXPECT_EQ(fresh->Width(), 30);
    EXPECT_EQ(fresh->Height(), 50);
    EXPECT_TRUE(fresh->TabStop());
    EXPECT_TRUE(fresh->AllowArrowKeys());
    EXPECT_EQ(fresh->BackgroundColor(), clBtnFace);
    EXPECT_EQ(fresh->Position(), 0);
    EXPECT_EQ(fresh->SwitchMode(), smDecimal);
    EXPECT_FALSE(fresh->PaintHook.Assigned());
    EXPECT_TRUE(fresh->ControlStyle().Contains(csOpaque));
    // Without capture, a release outside the switch goes elsewhere, which the mouse tests rely on.
    EXPECT_FALSE(fresh->ControlStyle().Contains(csCaptureMouse));
    EXPECT_NE(sw->Painter(), nullptr);
    // The ordinary constructor does make a painter, but the size it starts with does not set that
    // painter up.
    EXPECT_FALSE(TktRotarySwitch(nullptr).Painter()->Ready()); // set up only once sized
}

} // namespace
