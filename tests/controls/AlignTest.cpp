// Align and Anchors when the parent changes size, and what a resized window paints again.
#include "kt/controls/Controls.h"
#include "kt/platform/headless/HeadlessPlatform.h"
#include "support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kt;

namespace {

// A windowed and a graphic control that count their paints and fill themselves with one colour.
class TWindowed : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(ClientRect());
    }
};

class TGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        Canvas().Brush().SetColor(clBlue);
        Canvas().FillRect(ClientRect());
    }
};

class TResizeCounter : public TObject {
public:
    int count = 0;
    void Resized(TObject*) { ++count; }
};

template <class T> T* Child(TWinControl* parent, TRect bounds) {
    auto* c = NewComponent<T>(parent->Owner() ? parent->Owner() : parent);
    c->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    c->SetParent(parent);
    return c;
}

// A top-level window that the user may resize.
class TSizeableTop : public TWinControl {
public:
    using TWinControl::TWinControl;

protected:
    void CreateParams(WindowSpec& spec) override {
        TWinControl::CreateParams(spec);
        spec.Resizable = true;
    }
};

class Align : public testing_support::HeadlessWindowTest {
protected:
    void SetUp() override {
        HeadlessWindowTest::SetUp();
        top = std::make_unique<TSizeableTop>(nullptr);
        top->SetBounds(0, 0, 200, 100);
        top->SetColor(clBtnFace);
    }
};

struct AnchorCase {
    const char* name;
    TAnchors anchors;
    TRect grown;  // in a parent of 300 x 160, from (20, 10, 40 x 30) in 200 x 100
    TRect shrunk; // in a parent of 100 x 60
};

class Anchors : public Align, public testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, KeepTheDistancesRecordedWhereTheControlWasPlaced) {
    const AnchorCase& c = GetParam();
    TWindowed* windowed = Child<TWindowed>(top.get(), Bounds(20, 10, 40, 30));
    TGraphic* graphic = Child<TGraphic>(top.get(), Bounds(20, 10, 40, 30));
    windowed->SetAnchors(c.anchors);
    graphic->SetAnchors(c.anchors);
    Show();
    for (TControl* control : {static_cast<TControl*>(windowed), static_cast<TControl*>(graphic)}) {
        SCOPED_TRACE(control->ClassName());
        top->SetBounds(0, 0, 300, 160);
        EXPECT_EQ(control->BoundsRect(), c.grown);
        top->SetBounds(0, 0, 100, 60);
        EXPECT_EQ(control->BoundsRect(), c.shrunk);
        top->SetBounds(0, 0, 200, 100);
        EXPECT_EQ(control->BoundsRect(), Bounds(20, 10, 40, 30)); // no drift
    }
}

INSTANTIATE_TEST_SUITE_P(
    Align, Anchors,
    testing::Values(
        AnchorCase{"LeftTop", {akLeft, akTop}, Bounds(20, 10, 40, 30), Bounds(20, 10, 40, 30)},
        AnchorCase{
            "RightBottom", {akRight, akBottom}, Bounds(120, 70, 40, 30), Bounds(-80, -30, 40, 30)},
        AnchorCase{"LeftTopRight",
                   {akLeft, akTop, akRight},
                   Bounds(20, 10, 140, 30),
                   Bounds(20, 10, 0, 30)},
        AnchorCase{"All",
                   {akLeft, akTop, akRight, akBottom},
                   Bounds(20, 10, 140, 90),
                   Bounds(20, 10, 0, 0)},
        // Neither side: the centre stays at 1/5 of the width (and 1/4 of the height).
        AnchorCase{"TopOnly", {akTop}, Bounds(40, 10, 40, 30), Bounds(0, 10, 40, 30)},
        AnchorCase{"None", {}, Bounds(40, 25, 40, 30), Bounds(0, 0, 40, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Align, DocksTopBottomLeftRightThenClientEachKindInTheOrderItStands) {
    // Made in an order that says nothing: the alignment order and the places decide.
    auto* client = Child<TGraphic>(top.get(), Bounds(0, 0, 5, 5));
    auto* right = Child<TWindowed>(top.get(), Bounds(0, 0, 30, 5));
    auto* left = Child<TGraphic>(top.get(), Bounds(0, 0, 20, 5));
    auto* bottom = Child<TWindowed>(top.get(), Bounds(0, 90, 5, 15));
    auto* lower = Child<TGraphic>(top.get(), Bounds(0, 50, 5, 12));
    auto* upper = Child<TWindowed>(top.get(), Bounds(0, 40, 5, 10));
    client->SetAlign(alClient);
    right->SetAlign(alRight);
    left->SetAlign(alLeft);
    bottom->SetAlign(alBottom);
    upper->SetAlign(alTop); // to the top
    lower->SetAlign(alTop); // stands below it: under it
    Show();
    const auto expect = [&](int w, int h) {
        EXPECT_EQ(upper->BoundsRect(), Bounds(0, 0, w, 10));
        EXPECT_EQ(lower->BoundsRect(), Bounds(0, 10, w, 12));
        EXPECT_EQ(bottom->BoundsRect(), Bounds(0, h - 15, w, 15));
        EXPECT_EQ(left->BoundsRect(), Bounds(0, 22, 20, h - 37));
        EXPECT_EQ(right->BoundsRect(), Bounds(w - 30, 22, 30, h - 37));
        EXPECT_EQ(client->BoundsRect(), Bounds(20, 22, w - 50, h - 37));
    };
    expect(200, 100);
    top->SetBounds(0, 0, 320, 150);
    expect(320, 150);
    // Moved above the other by code, an aligned control goes first, and back.
    lower->SetTop(-1);
    EXPECT_EQ(lower->BoundsRect(), Bounds(0, 0, 320, 12));
    EXPECT_EQ(upper->BoundsRect(), Bounds(0, 12, 320, 10));
    lower->SetTop(20);
    expect(320, 150);

    // Hidden, an aligned control gives its room to the others; shown, it takes it back.
    lower->Hide();
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 10, 20, 125));
    lower->Show();
    expect(320, 150);
    // A new size of an aligned control moves the ones after it.
    upper->SetHeight(20);
    EXPECT_EQ(lower->BoundsRect(), Bounds(0, 20, 320, 12));
    EXPECT_EQ(client->BoundsRect(), Bounds(20, 32, 270, 103));
    // No room left: sizes end at 0.
    top->SetBounds(0, 0, 40, 30);
    EXPECT_EQ(client->BoundsRect().Width(), 0);
    EXPECT_EQ(client->BoundsRect().Height(), 0);
    // Back to alNone, it stays where it was and the others take its room.
    upper->SetAlign(alNone);
    EXPECT_EQ(lower->Top(), 0);
    EXPECT_EQ(upper->Anchors(), (TAnchors{akLeft, akTop}));
}

TEST_F(Align, AlignSetsTheAnchorsOfItsEdges) {
    auto* c = Child<TWindowed>(top.get(), Bounds(0, 0, 10, 10));
    const std::pair<TAlign, TAnchors> cases[] = {
        {alTop, {akLeft, akTop, akRight}},
        {alBottom, {akLeft, akRight, akBottom}},
        {alLeft, {akLeft, akTop, akBottom}},
        {alRight, {akTop, akRight, akBottom}},
        {alClient, {akLeft, akTop, akRight, akBottom}},
        {alCustom, {akLeft, akTop}},
        {alNone, {akLeft, akTop}},
    };
    for (const auto& [align, anchors] : cases) {
        c->SetAlign(align);
        EXPECT_EQ(c->Anchors(), anchors) << int(align);
    }
}

TEST_F(Align, CustomAlignmentIsLeftWhereItIs) {
    auto* c = Child<TWindowed>(top.get(), Bounds(15, 25, 10, 10));
    c->SetAlign(alCustom);
    c->SetAnchors({akRight, akBottom});
    top->SetBounds(0, 0, 300, 200);
    EXPECT_EQ(c->BoundsRect(), Bounds(15, 25, 10, 10));
}

TEST_F(Align, NestedContainerArrangesItsOwnChildren) {
    auto* box = Child<TWinControl>(top.get(), Bounds(0, 0, 10, 10));
    box->SetAlign(alClient);
    EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 200, 100));
    auto* corner = Child<TWindowed>(box, Bounds(150, 60, 40, 30));
    corner->SetAnchors({akRight, akBottom});
    auto* status = Child<TGraphic>(box, Bounds(0, 0, 10, 12));
    status->SetAlign(alBottom);
    EXPECT_EQ(status->BoundsRect(), Bounds(0, 88, 200, 12));
    Show();
    top->SetBounds(0, 0, 260, 140);
    EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 260, 140));
    EXPECT_EQ(corner->BoundsRect(), Bounds(210, 100, 40, 30));
    EXPECT_EQ(status->BoundsRect(), Bounds(0, 128, 260, 12));
}

TEST_F(Align, AUserResizeReachesResizeAndRepaintsOnlyTheNewAreaAndWhatMoved) {
    TResizeCounter counter;
    top->OnResize = TNotifyEvent::Make(&counter, &TResizeCounter::Resized);
    TWindowed* still = Child<TWindowed>(top.get(), Bounds(10, 10, 30, 30));
    TGraphic* stillLabel = Child<TGraphic>(top.get(), Bounds(10, 50, 30, 10));
    TWindowed* corner = Child<TWindowed>(top.get(), Bounds(150, 60, 40, 30));
    corner->SetAnchors({akRight, akBottom});
    Show();
    const int stillPaints = still->paints, labelPaints = stillLabel->paints;
    const int cornerPaints = corner->paints, resizes = counter.count;

    // Wider and taller: an L of new area, and the corner control's old and new place.
    platform.UserResize(Window(), 260, 130);
    Pump();
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 260, 130));
    EXPECT_EQ(counter.count, resizes + 1);
    EXPECT_EQ(corner->BoundsRect(), Bounds(210, 90, 40, 30));
    EXPECT_EQ(corner->paints, cornerPaints + 1);
    EXPECT_EQ(still->paints, stillPaints);
    EXPECT_EQ(stillLabel->paints, labelPaints);
    EXPECT_EQ(top->Host()->LastPresented(),
              (std::vector<TRect>{Rect(150, 60, 250, 120), Rect(200, 0, 260, 130),
                                  Rect(0, 100, 200, 130)}));
    EXPECT_EQ(platform.PixelAt(Window(), 10, 10), 0xFF0000u);  // kept from before
    EXPECT_EQ(platform.PixelAt(Window(), 255, 5), 0xF0F0F0u);  // new, in clBtnFace
    EXPECT_EQ(platform.PixelAt(Window(), 215, 95), 0xFF0000u); // the corner's new place
    EXPECT_EQ(platform.PixelAt(Window(), 155, 65), 0xF0F0F0u); // its old place, erased

    // Narrower only: nothing new to show, only the corner moves.
    platform.UserResize(Window(), 230, 130);
    Pump();
    EXPECT_EQ(counter.count, resizes + 2);
    EXPECT_EQ(top->Host()->LastPresented(), (std::vector<TRect>{Rect(180, 90, 230, 120)}));
    EXPECT_EQ(still->paints, stillPaints);

    // Code and the user agree: a resize by code reaches the platform once, and its echo is not
    // taken for a new request.
    top->SetBounds(0, 0, 240, 120);
    top->SetBounds(0, 0, 250, 125);
    EXPECT_EQ(platform.PendingEvents(), 2u);
    Pump();
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 250, 125));
    EXPECT_EQ(platform.Find(Window())->Spec.ClientWidth, 250);
    EXPECT_EQ(counter.count, resizes + 4);
}

TEST_F(Align, AWindowTooLargeForItsBackBufferIsRefusedBeforeAnythingChanges) {
    Show();
    EXPECT_THROW(top->SetBounds(0, 0, 30000, 30000), EOutOfResources);
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 100));
    EXPECT_EQ(platform.PendingEvents(), 0u); // and the platform window heard nothing
}

} // namespace
