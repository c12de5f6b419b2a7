// The panel's size and the places of its switches, numbers and caption.
#include "PanelTestSupport.h"

#include "kt/graphics/Gdi.h"

#include <functional>

using namespace kt;
using namespace kt::panel_test;

namespace {

using PanelLayout = PanelTest;

// With the metrics font the ascent is 11 and the caption 25 wide. The switches start at 5 + 25 + 5
// = 35 across (outer margin, caption, inner margin) and at 5 + 11 + 5 = 21 down. Eight of them, 30
// wide and 2 apart, end at 35 + 8 * 32 - 2 = 289, since no spacing follows the last one. The outer
// margin then gives 294 x 76.
TEST_F(PanelLayout, TheDemoPanelWithRoundMetrics) {
    UseMetricsFont();
    MakeDemoPanel();
    Show();
    EXPECT_EQ(panel->NumberAscent(), 11);
    EXPECT_EQ(panel->SwitchesTop(), 21);
    EXPECT_EQ(panel->SwitchesBottom(), 71);
    EXPECT_EQ(panel->SwitchesLeft(), 35);
    EXPECT_EQ(panel->SwitchesRight(), 289);
    EXPECT_EQ(panel->Width(), 294);
    EXPECT_EQ(panel->Height(), 76);
    // An ASSERT, because the loop below indexes eight items and must not run on a shorter list.
    ASSERT_EQ(panel->SwitchList().Count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(panel->SwitchList().Items(i)->BoundsRect(), Bounds(35 + 32 * i, 21, 30, 50)) << i;
    EXPECT_FALSE(panel->Arranging());
    // The valid indexes are 0 to 7, so 8 is the first one past the end.
    EXPECT_THROW(panel->Switch(8), EListError);
}

// A panel made in code keeps the size of its constructor until it has a window; ArrangedSize
// tells before what it arranges itself to then, for any settings.
TEST_F(PanelLayout, TheArrangedSizeIsKnownBeforeTheWindow) {
    UseMetricsFont();
    const struct {
        const char* name;
        std::function<void(TktRotarySwitchPanel&)> set;
        TSize size;
    } cases[] = {
        {"the demo's panel", [](TktRotarySwitchPanel& p) { p.SetNumSwitches(8); }, {294, 76}},
        {"numbers below, caption right",
         [](TktRotarySwitchPanel& p) {
             // Moving the texts to the other sides changes the order of the parts but not their
             // sums: 5 + 126 + 5 + 25 + 5 = 166 and 5 + 50 + 5 + 11 + 5 = 76.
             p.Labels().SetNumbersPosition(npBottom);
             p.Labels().SetLabelPosition(lpRightTop);
         },
         {166, 76}},
        {"no texts, wider margins",
         [](TktRotarySwitchPanel& p) {
             // A hidden text gives up its inner margin too, so no 5 appears in the size: 152 x 70
             // comes from the outer margins, switches and spacing alone.
             p.Labels().SetNumbersVisible(false);
             p.Labels().SetLabelVisible(false);
             p.SetOuterMargin(10);
             p.SetSpacing(4);
         },
         {10 + 4 * 34 - 4 + 10, 10 + 50 + 10}},
        {"a smaller template",
         [](TktRotarySwitchPanel& p) {
             // One step is now 20 + 2 = 22, which gives 104 x 66. The texts still take 35 and 21,
             // as they do not depend on the template.
             p.Switches().SetWidth(20);
             p.Switches().SetHeight(40);
             p.SetNumSwitches(3);
         },
         {35 + 3 * 22 - 2 + 5, 21 + 40 + 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = NewComponent<TktRotarySwitchPanel>(top.get());
        // The sizes in the table count on this font's ascent of 11 and caption width of 25, so it
        // is set before any size is asked for.
        p->Labels().Font().SetName(kMetricsFont);
        p->Labels().Font().SetHeight(13);
        c.set(*p);
        EXPECT_EQ(p->ArrangedSize(), c.size);
        // Asking for the arranged size must not arrange the panel: it is still 200 x 100 here,
        // whatever the line above returned.
        EXPECT_EQ(p->Width(), 200); // as made
        EXPECT_EQ(p->Height(), 100);
        p->SetParent(top.get());
        Show();
        EXPECT_EQ((TSize{p->Width(), p->Height()}), c.size);
        EXPECT_EQ(p->ArrangedSize(), c.size);
        // The panel goes before the next case makes its own, so the cases do not share the form.
        delete p;
    }
}

// With the demo's own label font the same rules give a size from its measured metrics.
TEST_F(PanelLayout, TheDemoPanelWithTheDemoFont) {
    MakeDemoPanel();
    Show();
    // The bitmap's pixels do not matter; it only lends a canvas on which the label font can be
    // measured.
    TBitmap b;
    b.SetSize(1, 1);
    b.Canvas().Font().Assign(panel->Labels().Font());
    TEXTMETRIC tm;
    // If this call failed, tm would hold no values and the sums below would mean nothing, so the
    // test stops here.
    ASSERT_TRUE(GetTextMetricsA(b.Canvas().Handle(), &tm));
    const int ascent = tm.tmAscent;
    const int caption = b.Canvas().TextWidth("State");
    EXPECT_EQ(panel->SwitchesTop(), 5 + ascent + 5);
    // The 10 is the outer margin before the caption and the inner margin after it, 5 each.
    EXPECT_EQ(panel->SwitchesLeft(), caption + 10);
    EXPECT_EQ(panel->Width(), caption + 10 + 8 * 32 - 2 + 5);
    EXPECT_EQ(panel->Height(), 5 + ascent + 5 + 50 + 5);
}

// Every caption and numbers place: O = 5, I = 5, S = 2, A = 11, T = 25, four switches 30 x 50.
TEST_F(PanelLayout, EveryCaptionAndNumbersPosition) {
    UseMetricsFont();
    Show();
    const struct {
        bool labelVisible;
        TktRotarySwitchPanelLabelPosition label;
        bool numbersVisible;
        TktRotarySwitchPanelNumbersPosition numbers;
        int left, top, right, bottom, width, height;
    } cases[] = {
        {true, lpLeftTop, true, npTop, 35, 21, 161, 71, 166, 76},
        {true, lpLeftBottom, true, npBottom, 35, 5, 161, 55, 166, 76},
        {true, lpRightTop, true, npTop, 5, 21, 131, 71, 166, 76},
        {true, lpRightBottom, false, npTop, 5, 5, 131, 55, 166, 60},
        {false, lpRightBottom, true, npBottom, 5, 5, 131, 55, 136, 76},
        {false, lpLeftTop, false, npBottom, 5, 5, 131, 55, 136, 60},
    };
    // One panel goes through all the rows, so each row sets all four properties and nothing is
    // left over from the row before.
    for (const auto& c : cases) {
        panel->Labels().SetLabelVisible(c.labelVisible);
        panel->Labels().SetLabelPosition(c.label);
        panel->Labels().SetNumbersVisible(c.numbersVisible);
        panel->Labels().SetNumbersPosition(c.numbers);
        const std::string what = std::to_string(int(c.label)) + "/" + std::to_string(c.numbers);
        EXPECT_EQ(panel->SwitchesLeft(), c.left) << what;
        EXPECT_EQ(panel->SwitchesTop(), c.top) << what;
        EXPECT_EQ(panel->SwitchesRight(), c.right) << what;
        EXPECT_EQ(panel->SwitchesBottom(), c.bottom) << what;
        EXPECT_EQ(panel->Width(), c.width) << what;
        EXPECT_EQ(panel->Height(), c.height) << what;
        // The last switch shows that the child controls were really moved, not only that the panel
        // computes the right edges.
        EXPECT_EQ(panel->Switch(3)->Left(), c.left + 3 * 32) << what;
        EXPECT_EQ(panel->Switch(3)->Top(), c.top) << what;
    }
}

TEST_F(PanelLayout, MarginsAndSpacingRearrangeAtOnce) {
    UseMetricsFont();
    Show();
    panel->SetOuterMargin(10);
    // The outer margin counts on both sides: 25 + 10 + 5 + 126 + 10 = 176.
    EXPECT_EQ(panel->Width(), 25 + 10 + 5 + 4 * 32 - 2 + 10);
    panel->SetInnerMargin(0);
    EXPECT_EQ(panel->SwitchesTop(), 10 + 11);
    // Without spacing the switches touch, one step is the bare width of 30, and the total is 25 +
    // 10 + 120 + 10 = 165.
    panel->SetSpacing(0);
    EXPECT_EQ(panel->Switch(1)->Left(), panel->SwitchesLeft() + 30);
    EXPECT_EQ(panel->Width(), 25 + 10 + 4 * 30 + 10);
}

TEST_F(PanelLayout, OnlyItsOwnLayoutChangesItsSize) {
    // Without a window the size is stored as given.
    panel->SetWidth(50);
    EXPECT_EQ(panel->Width(), 50);
    UseMetricsFont();
    Show();
    // Taken after Show, because the window's layout has replaced the width of 50 by then.
    const TRect arranged = panel->BoundsRect();
    panel->SetWidth(500);
    panel->SetHeight(10);
    // One call carries both a place and a size: the place (0, 0) is taken, the size 1 x 1 is not.
    panel->SetBounds(0, 0, 1, 1);
    EXPECT_EQ(panel->Width(), arranged.Width());
    EXPECT_EQ(panel->Height(), arranged.Height());
    EXPECT_EQ(panel->Left(), 0); // moving is allowed
    panel->SetTop(33);
    EXPECT_EQ(panel->Top(), 33);
}

TEST_F(PanelLayout, NumSwitchesRebuildsAtZeroWithoutAnEvent) {
    UseMetricsFont();
    Show();
    panel->SetSetting("1234");
    // Writing the setting raised events of its own; they must not be mistaken for events of the
    // count.
    log.Clear();
    // Zero, a negative count and the present count are all ignored. A rebuild would show, as it
    // would turn "1234" into zeros.
    for (int ignored : {0, -3, 4})
        panel->SetNumSwitches(ignored);
    EXPECT_EQ(panel->NumSwitches(), 4);
    EXPECT_EQ(panel->Setting(), "1234");
    panel->SetNumSwitches(6);
    EXPECT_EQ(panel->SwitchCount(), 6);
    EXPECT_EQ(panel->Setting(), "000000");
    EXPECT_EQ(Positions(), std::vector<int>(6, 0));
    EXPECT_TRUE(log.settings.empty());
    EXPECT_EQ(panel->Width(), 35 + 6 * 32 - 2 + 5);
    // The four old switches must be gone from the panel, not left behind as children next to the
    // six new ones.
    EXPECT_EQ(panel->ControlCount(), 6);
}

TEST_F(PanelLayout, AbsurdCountsAreRefusedAndLargeOnesWork) {
    UseMetricsFont();
    Show();
    try {
        panel->SetNumSwitches(2000000000);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("\"NumSwitches\""), std::string::npos) << e.Message();
    }
    // The refusal comes before anything is rebuilt, so the old count and the old switches both
    // remain.
    EXPECT_EQ(panel->NumSwitches(), 4);
    EXPECT_EQ(panel->SwitchCount(), 4);
    panel->SetNumSwitches(4096);
    EXPECT_EQ(panel->SwitchCount(), 4096);
    EXPECT_EQ(panel->Setting().size(), 4096u);
    EXPECT_EQ(panel->SwitchesRight(), 35 + 4096 * 32 - 2);
    EXPECT_EQ(panel->Width(), 35 + 4096 * 32 - 2 + 5);
    EXPECT_EQ(panel->Switch(4095)->Left(), 35 + 4095 * 32);
    // The limit itself is still an accepted count.
    panel->SetNumSwitches(TktRotarySwitchPanel::kMaxSwitches);
    EXPECT_EQ(panel->SwitchCount(), TktRotarySwitchPanel::kMaxSwitches);
}

// Margins, spacing and sizes far beyond any screen give a panel clipped to the largest
// control, never an overflow or an exception.
TEST_F(PanelLayout, AbsurdGeometryGivesASoundPanel) {
    UseMetricsFont();
    Show();
    panel->SetOuterMargin(2000000000);
    // Two of these values add up to 4000000000, more than a 32-bit int holds, so the layout cannot
    // simply sum them in int.
    panel->SetSpacing(2000000000);
    EXPECT_EQ(panel->Width(), TControl::kMaxControlExtent);
    panel->SetSpacing(2);
    // A negative margin would make the size negative; it is cut off at 0 instead.
    panel->SetOuterMargin(-2000000000);
    EXPECT_EQ(panel->Width(), 0);
    EXPECT_EQ(panel->Height(), 0);
    panel->SetOuterMargin(5);
    panel->Switches().SetWidth(-30);
    EXPECT_EQ(panel->Switch(0)->Width(), 0);
    // The clipping applies to the switch control only, while the template keeps the number it was
    // given.
    EXPECT_EQ(panel->Switches().Width(), -30);
    panel->Switches().SetWidth(30);
    // Sensible values bring back the ordinary 35 + 126 + 5 = 166, so the extreme ones left nothing
    // behind.
    EXPECT_EQ(panel->Width(), 166);
}

TEST_F(PanelLayout, ATemplateTooLargeToDrawIsRefusedAndChangesNothing) {
    Show();
    const TRect before = panel->BoundsRect();
    // Sixteen dials of 3000 x 3000 pixels would take 432 MB.
    EXPECT_THROW(panel->Switches().SetWidth(3000), EOutOfResources);
    // The property goes back to its old value as well. Otherwise the template would claim a width
    // that neither the switches nor the painter have.
    EXPECT_EQ(panel->Switches().Width(), 30);
    EXPECT_EQ(panel->BoundsRect(), before);
    EXPECT_EQ(panel->Switch(0)->Width(), 30);
    // The switches draw through this painter, so it must still be set up, and for the old width.
    EXPECT_TRUE(panel->Painter().Ready());
    EXPECT_EQ(panel->Painter().Width(), 30);
}

TEST_F(PanelLayout, ChangeScaleScalesMarginsFontAndTemplate) {
    Show();
    // Read before the scaling, as the expected font size is worked out from it.
    const int size = panel->Labels().Font().Size();
    panel->ChangeScale(3, 2);
    EXPECT_EQ(panel->InnerMargin(), 8); // 7.5 rounds away from zero
    EXPECT_EQ(panel->OuterMargin(), 8);
    EXPECT_EQ(panel->Spacing(), 3);
    EXPECT_EQ(panel->Switches().Width(), 45);
    EXPECT_EQ(panel->Switches().Height(), 75);
    EXPECT_EQ(panel->Labels().Font().Size(), MulDiv(size, 3, 2));
    EXPECT_EQ(panel->Switch(0)->BoundsRect().Width(), 45);
    // The step follows from the scaled parts: 45 wide plus 3 apart.
    EXPECT_EQ(panel->Switch(1)->Left() - panel->Switch(0)->Left(), 48);
    EXPECT_EQ(panel->Painter().Width(), 45);
    panel->ChangeScale(2, 2); // nothing
    EXPECT_EQ(panel->Spacing(), 3);
}

// The switches go with the window: re-made from Setting whenever it is made again.
TEST_F(PanelLayout, RecreatingTheWindowRebuildsTheSwitchesFromSetting) {
    UseMetricsFont();
    MakeDemoPanel();
    Show();
    // A left click steps up, from A to B in "104A022F". The setting to be restored thus differs
    // from the one the demo panel began with.
    ClickSwitch(3, MouseButtonId::Left);
    EXPECT_EQ(panel->Setting(), "104B022F");
    panel->Switch(3)->SetTag(77); // marks the old switch
    panel->RecreateWnd();
    Pump();
    EXPECT_TRUE(panel->HandleAllocated());
    // A tag of 0 instead of 77 proves that this is a new switch and not the old one kept.
    EXPECT_EQ(panel->Switch(3)->Tag(), 0);
    EXPECT_EQ(Positions(), (std::vector<int>{1, 0, 4, 11, 0, 2, 2, 15}));
    EXPECT_EQ(panel->Switch(7)->Parent(), panel);
    EXPECT_EQ(panel->ControlCount(), 8);
    EXPECT_EQ(panel->Width(), 294);
    // The new switches answer as the old ones did.
    ClickSwitch(7, MouseButtonId::Right);
    EXPECT_EQ(panel->Setting(), "104B022E");

    // So does a re-creation of the whole form's window.
    top->RecreateWnd();
    Pump();
    EXPECT_EQ(Positions(), (std::vector<int>{1, 0, 4, 11, 0, 2, 2, 14}));
    // The digit goes from 1 to 2, so clicks still reach the panel after the second re-creation.
    ClickSwitch(0, MouseButtonId::Left);
    EXPECT_EQ(panel->Setting(), "204B022E");
}

TEST_F(PanelLayout, TheSwitchesTakeTheFocusInOrderThePanelNever) {
    MakeDemoPanel();
    Show();
    EXPECT_FALSE(panel->TabStop());
    std::vector<TWinControl*> order;
    TWinControl* current = nullptr;
    for (int i = 0; i < 8; ++i) {
        // The search starts from nullptr for the first control, and each result is where the next
        // search begins.
        current = top->FindNextControl(current, true, true, false);
        order.push_back(current);
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(order[size_t(i)], panel->Switch(i)) << i;
    // Arrow keys step the focused switch rather than moving the focus.
    panel->Switch(2)->SetFocus();
    // The key turns switch 2 from 4 to 5, and the focus stays where it was.
    platform.Key(Window(), VK_UP);
    Pump();
    EXPECT_EQ(panel->Setting(), "105A022F");
    EXPECT_TRUE(panel->Switch(2)->Focused());
}

} // namespace
