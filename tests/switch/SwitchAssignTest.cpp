// Assign between switches, and from anything else.
#include "SwitchTestSupport.h"

#include "kt/classes/Exceptions.h"

using namespace kt;
using namespace kt::switch_test;

namespace {

// Checks what copying one rotary switch into another takes over, what it leaves alone and how it
// fails. The copies are plain switches, not the logging kind the fixture makes, so the shared log
// shows their change events but not their repaint requests. Two small helper classes supply a menu
// and a paint handler whose identity can be compared afterwards. The failing cases show that the
// steps run in a fixed order and are not undone when a later one throws.
class TMenu : public TPopupMenuBase {
public:
    using TPopupMenuBase::TPopupMenuBase;
    void Popup(TControl*, TPoint) override {}
};

// A handler object apart from the fixture's log, so that a hook bound to it can be told from the
// events the log receives.
class TOtherHandler : public TObject {
public:
    void Paint(TObject*) {}
    void Down(TObject*, TMouseButton, TShiftState, int, int) {}
};

TEST_F(SwitchTest, AssignTakesOverTheNineteenPropertiesAndTheHandler) {
    auto* menu = NewComponent<TMenu>(top.get());
    TOtherHandler other;
    sw->SetAllowArrowKeys(false);
    sw->SetCursor(crHandPoint);
    sw->SetDoubleBuffered(true);
    sw->SetEnabled(false);
    sw->SetBounds(11, 13, 44, 66);
    sw->SetHelpContext(7);
    sw->SetHint("turn me");
    // The mode goes first: 12 is out of range in decimal, and a mode change would put the position
    // back to 0.
    sw->SetSwitchMode(smHexadecimal);
    sw->SetPosition(12);
    sw->SetPopupMenu(menu);
    sw->SetShowHint(true);
    sw->SetTabStop(false);
    sw->SetTag(5);
    sw->SetVisible(false);
    sw->SetBackgroundColor(clRed);
    sw->SetHelpType(htKeyword);
    sw->SetHelpKeyword("switch");
    sw->PaintHook = TNotifyEvent::Make(&other, &TOtherHandler::Paint);

    auto copy = TktRotarySwitch::CreateWithoutPainter();
    // Setting up the source logged its own repaint and change, which would hide whether the copy
    // raised anything.
    log.entries.clear();
    log.changeSenders.clear();
    copy->Assign(sw);
    EXPECT_EQ(log.entries, Log{}); // the position is stored, not written
    EXPECT_FALSE(copy->AllowArrowKeys());
    EXPECT_EQ(copy->Cursor(), crHandPoint);
    EXPECT_TRUE(copy->DoubleBuffered());
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->BoundsRect(), Bounds(11, 13, 44, 66));
    EXPECT_EQ(copy->HelpContext(), 7);
    EXPECT_EQ(copy->Hint(), "turn me");
    // The copy has no owner, so no sibling can clash with the name.
    EXPECT_EQ(copy->Name(), "Switch1");
    EXPECT_EQ(copy->Position(), 12);
    EXPECT_EQ(copy->OnChange, sw->OnChange);
    EXPECT_EQ(copy->PopupMenu(), menu);
    EXPECT_EQ(copy->SwitchMode(), smHexadecimal);
    EXPECT_TRUE(copy->ShowHint());
    EXPECT_FALSE(copy->TabStop());
    EXPECT_EQ(copy->Tag(), 5);
    EXPECT_FALSE(copy->Visible());
    // Not taken over.
    EXPECT_EQ(copy->BackgroundColor(), clBtnFace);
    EXPECT_FALSE(copy->PaintHook.Assigned());
    EXPECT_EQ(copy->HelpType(), htContext);
    EXPECT_EQ(copy->HelpKeyword(), "");
    EXPECT_FALSE(copy->OnMouseDown.Assigned());

    // OnChange was copied with its target, so the copy reports to the same log but with itself as
    // sender.
    copy->SetPosition(3);
    EXPECT_EQ(log.entries, Log{"change 3"});
    EXPECT_EQ(log.changeSenders, std::vector<TObject*>{copy.get()});
    copy->SetPopupMenu(nullptr);
}

// The source still has the default background and no hook, so a copy that took these over would
// lose clNavy and the handler. Two events made from the same object and method compare equal.
TEST_F(SwitchTest, AssignKeepsTheCopysOwnBackgroundAndHook) {
    TOtherHandler other;
    auto copy = TktRotarySwitch::CreateWithoutPainter();
    copy->SetBackgroundColor(clNavy);
    copy->PaintHook = TNotifyEvent::Make(&other, &TOtherHandler::Paint);
    copy->Assign(sw);
    EXPECT_EQ(copy->BackgroundColor(), clNavy);
    EXPECT_EQ(copy->PaintHook, TNotifyEvent::Make(&other, &TOtherHandler::Paint));
}

// Both switches belong to `top`, which already holds the name Switch1, so taking that name throws.
// What was copied earlier stays: the left edge has gone from 0 to the source's 10, while the
// position is still 0 and not 6.
TEST_F(SwitchTest, AssignOfANameTheOwnerHoldsFailsAtTheNameAfterTheStepsBeforeIt) {
    auto* copy = NewComponent<TktRotarySwitch>(top.get());
    copy->SetName("Copy");
    sw->SetAllowArrowKeys(false);
    sw->SetPosition(6);
    EXPECT_THROW(copy->Assign(sw), EComponentError);
    EXPECT_EQ(copy->Name(), "Copy");
    EXPECT_FALSE(copy->AllowArrowKeys()); // taken before the name
    EXPECT_EQ(copy->Left(), 10);
    EXPECT_EQ(copy->Position(), 0); // not reached
}

TEST_F(SwitchTest, AssignFromAnythingElseIsAConversionErrorAndTakesNothing) {
    Start(smDecimal, 4);
    TWinControl notASwitch(nullptr);
    notASwitch.SetWidth(99);
    struct Case {
        const TPersistent* source;
        const char* message;
    };
    for (const Case& c : {Case{&notASwitch, "Cannot assign a TWinControl to a TktRotarySwitch"},
                          Case{nullptr, "Cannot assign a nil to a TktRotarySwitch"}}) {
        // Caught by hand, since the text must be compared as well as the type.
        try {
            sw->Assign(c.source);
            // Not fatal, so the loop still reaches the nil case.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // A width of 99 here would mean that part of the source had been taken before the error.
    EXPECT_EQ(sw->Width(), 40);
    EXPECT_EQ(sw->Position(), 4);
}

} // namespace
