// What the switch presents: its painter's picture, a PaintHook's drawing, or plain white.
#include "SwitchTestSupport.h"

#include "kt/graphics/Bitmap.h"

using namespace kt;
using namespace kt::switch_test;

namespace {

// The picture that a painter set up like the switch draws for `position`.
std::unique_ptr<TBitmap> Expected(TktRotarySwitch& s, int position) {
    // Set up from the switch as it is at the time of the call, so call this only after the size,
    // mode and colour under test have been set. The position is passed separately.
    TktSwitchPainter painter;
    painter.Setup(s.Width(), s.Height(), s.PositionCount(), s.BackgroundColor(),
                  s.SwitchMode() == smHexadecimal);
    auto bitmap = std::make_unique<TBitmap>();
    // Differences reads three bytes per pixel, so the format must be 24 bits.
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(s.Width(), s.Height());
    painter.DrawSwitch(bitmap->Canvas(), 0, 0, position);
    return bitmap;
}

// Counts the pixels of the switch's window area that differ from `picture`.
int Differences(const HeadlessPlatform& platform, WindowId window, const TControl& c,
                const TBitmap& picture) {
    int differences = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        const uint8_t* row = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x) {
            // A row holds blue, green, red, and PixelAt gives 0xRRGGBB: bytes 10, 20, 30 in
            // hexadecimal become 0x302010. Adding Left and Top gives window coordinates only for a
            // control placed directly in `top`.
            const uint32_t want = row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
            differences += platform.PixelAt(window, c.Left() + x, c.Top() + y) != want;
        }
    }
    return differences;
}

struct PictureCase {
    TktSwitchMode mode;
    int position;
    TColor background;
};

class SwitchPicture : public SwitchTest, public testing::WithParamInterface<PictureCase> {};

// The second comparison shows that a position change repaints the window by itself; otherwise the
// first picture would still stand there.
TEST_P(SwitchPicture, IsWhatItsPainterDraws) {
    const PictureCase& c = GetParam();
    sw->SetBackgroundColor(c.background);
    Start(c.mode, c.position);
    Show();
    EXPECT_EQ(Differences(platform, Window(), *sw, *Expected(*sw, c.position)), 0);
    sw->SetPosition(0);
    Pump();
    EXPECT_EQ(Differences(platform, Window(), *sw, *Expected(*sw, 0)), 0);
}

// Position 12 exists only in hexadecimal, and red differs from the window's own clBtnFace.
INSTANTIATE_TEST_SUITE_P(Switch, SwitchPicture,
                         testing::Values(PictureCase{smDecimal, 7, clBtnFace},
                                         PictureCase{smHexadecimal, 12, clRed}));

// The expected picture takes no account of Enabled, so any greying of the switch would count as
// differences.
TEST_F(SwitchTest, DisabledSwitchIsDrawnLikeAnEnabledOne) {
    Start(smDecimal, 6);
    sw->SetEnabled(false);
    Show();
    EXPECT_EQ(Differences(platform, Window(), *sw, *Expected(*sw, 6)), 0);
}

// The window already exists here, so the new size has to reach both the painter and the screen. A
// painter left at 40 x 70 would fail the first two checks.
TEST_F(SwitchTest, ResizeSetsThePainterUpForTheNewSize) {
    Show();
    sw->SetBounds(10, 10, 30, 50);
    Pump();
    EXPECT_EQ(sw->Painter()->Width(), 30);
    EXPECT_EQ(sw->Painter()->Height(), 50);
    EXPECT_EQ(Differences(platform, Window(), *sw, *Expected(*sw, 0)), 0);
}

// At 24 bits per pixel a single picture of this size would take 2.7 billion bytes. The error comes
// out of SetBounds itself and leaves the painter not ready, a state in which painting must still
// be harmless.
TEST_F(SwitchTest, SizeTooLargeForThePicturesIsRefusedAndASaneSizeRecovers) {
    Show();
    EXPECT_THROW(sw->SetBounds(10, 10, 30000, 30000), EOutOfResources);
    EXPECT_FALSE(sw->Painter()->Ready());
    Pump(); // draws nothing rather than failing
    sw->SetBounds(10, 10, 40, 70);
    Pump();
    EXPECT_TRUE(sw->Painter()->Ready());
    EXPECT_EQ(Differences(platform, Window(), *sw, *Expected(*sw, 0)), 0);
}

class TPaintHookTarget : public TObject {
public:
    std::vector<TObject*> senders;
    // Fills the whole client area, so one pixel that is not blue shows that the hook did not do
    // the painting. The sender is the switch, which makes the cast valid.
    void Paint(TObject* sender) {
        senders.push_back(sender);
        auto* s = static_cast<TktRotarySwitch*>(sender);
        s->Canvas().Brush().SetColor(clBlue);
        s->Canvas().FillRect(s->ClientRect());
    }
};

// Counts the pixels of a control's window area that are not `rgb` (0xRRGGBB).
int NotOfColour(const HeadlessPlatform& platform, WindowId window, const TControl& c,
                uint32_t rgb) {
    int count = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            count += platform.PixelAt(window, c.Left() + x, c.Top() + y) != rgb;
    return count;
}

TEST_F(SwitchTest, WithoutPainterItPaintsThroughItsHookOrWhite) {
    auto bare = TktRotarySwitch::CreateWithoutPainter();
    bare->SetBounds(120, 10, 30, 50);
    bare->SetParent(top.get());
    Show();
    EXPECT_EQ(NotOfColour(platform, Window(), *bare, 0xFFFFFF), 0);
    EXPECT_NE(platform.PixelAt(Window(), 119, 10), 0xFFFFFFu); // the window around it

    TPaintHookTarget target;
    bare->PaintHook = TNotifyEvent::Make(&target, &TPaintHookTarget::Paint);
    // Assigning the hook does not ask for a repaint, so the white would stay without this.
    bare->Invalidate();
    Pump();
    EXPECT_EQ(target.senders, std::vector<TObject*>{bare.get()});
    EXPECT_EQ(NotOfColour(platform, Window(), *bare, 0x0000FF), 0);

    bare->SetBackgroundColor(clRed); // stored only: there is no painter to rebuild
    Pump();
    EXPECT_EQ(bare->BackgroundColor(), clRed);
    // Still the one call from before: the colour change asked for no repaint.
    EXPECT_EQ(target.senders.size(), 1u);
}

} // namespace

namespace {

// The painter's picture with the focus rectangle one pixel inside, as GDI draws it.
std::unique_ptr<TBitmap> ExpectedFocused(TktRotarySwitch& s, int position) {
    auto bitmap = Expected(s, position);
    bitmap->Canvas().DrawFocusRect(Rect(1, 1, s.Width() - 1, s.Height() - 1));
    return bitmap;
}

TEST_F(SwitchTest, ShowFocusDrawsTheFocusRectangleWhileFocusedOnly) {
    auto* other = NewComponent<TktRotarySwitch>(top.get());
    other->SetBounds(100, 10, 30, 50);
    other->SetParent(top.get());
    Start(smDecimal, 3);
    Show();
    const auto plain = Expected(*sw, 3);
    const auto focused = ExpectedFocused(*sw, 3);
    ASSERT_GT(Differences(platform, Window(), *sw, *focused), 0); // the two differ at all

    sw->SetFocus(); // without ShowFocus the picture stays as it always was
    Pump();
    EXPECT_EQ(Differences(platform, Window(), *sw, *plain), 0);

    sw->SetShowFocus(true); // repainted at once while it has the focus
    Pump();
    EXPECT_EQ(Differences(platform, Window(), *sw, *focused), 0);
    sw->SetPosition(4);
    Pump();
    EXPECT_EQ(Differences(platform, Window(), *sw, *ExpectedFocused(*sw, 4)), 0);

    other->SetFocus(); // the focus leaves: the rectangle goes
    Pump();
    EXPECT_EQ(Differences(platform, Window(), *sw, *Expected(*sw, 4)), 0);
    platform.Key(Window(), VK_TAB, kModShift); // and comes back by the keyboard
    Pump();
    ASSERT_TRUE(sw->Focused());
    EXPECT_EQ(Differences(platform, Window(), *sw, *ExpectedFocused(*sw, 4)), 0);
}

} // namespace
