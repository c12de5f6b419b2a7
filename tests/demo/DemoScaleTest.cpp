// The demo window on screens of 192 and 144 pixels per inch: laid out as at 96, scaled, with
// switch pictures drawn at their new size.
#include "SwitchPictures.h"
#include "Unit2.h"
#include "kt/sysutils/SysUtils.h"
#include "support/HeadlessApp.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace kt;

namespace {

// Expected results are written out rather than computed, so rounding is pinned too: a margin of 5
// is 7.5 at 144 and must come out as 8.
struct ScaleCase {
    int screen;      // pixels per inch
    TRect switch1;   // 24, 40, 40 x 70 at 96
    int margin;      // 5 at 96
    int spacing;     // 2 at 96
    TSize template_; // 30 x 50 at 96
};

class DemoScale : public testing_support::HeadlessAppTest,
                  public testing::WithParamInterface<ScaleCase> {
protected:
    void TearDown() override {
        HeadlessAppTest::TearDown();
        // Form2 is a global that outlives the test, so it is cleared once the base class has torn
        // down.
        Form2 = nullptr;
    }
    // The resolution must be set before CreateForm, because the form takes its scale as it is
    // read.
    void Open(int screen) {
        platform->SetPixelsPerInch(screen);
        Application->CreateForm(Form2);
        ShowAndPump(Form2);
    }
    // Whether the window shows `picture` where `c` is.
    bool Shows(const TControl& c, const TSwitchRequest& request) {
        // Renders the expected picture afresh at the requested size, so a picture stretched from
        // the 96 size would not match.
        TBitmap picture;
        RenderSwitchPicture(request, picture);
        const TPoint at = c.ClientToWindow({0, 0});
        const PixelView window = platform->Pixels(Window(Form2));
        // Goes row by row because the window's rows are Stride bytes apart, while a picture row
        // covers just its width times 3 bytes. The first differing row ends the search.
        for (int y = 0; y < picture.Height(); ++y)
            if (std::memcmp(picture.ScanLine(y),
                            window.Data + (at.Y + y) * window.Stride + at.X * 3,
                            size_t(picture.Width()) * 3) != 0)
                return false;
        return true;
    }
};

TEST_P(DemoScale, TheSwitchHasItsPicturesAtTheNewSize) {
    const ScaleCase& c = GetParam();
    Open(c.screen);
    EXPECT_EQ(Form2->PixelsPerInch(), c.screen);
    const TktRotarySwitch& s = *Form2->ktRotarySwitch1;
    EXPECT_EQ(s.BoundsRect(), c.switch1);
    EXPECT_EQ(s.Painter()->Width(), s.Width());
    EXPECT_EQ(s.Painter()->Height(), s.Height());
    EXPECT_TRUE(Shows(s, {.Width = s.Width(), .Height = s.Height(), .Position = 4}));
}

TEST_P(DemoScale, ThePanelArrangesWithScaledMarginsTemplateAndFont) {
    const ScaleCase& c = GetParam();
    Open(c.screen);
    const TktRotarySwitchPanel& p = *Form2->ktRotarySwitchPanel1;
    EXPECT_EQ(p.Left(), MulDiv(88, c.screen, 96));
    EXPECT_EQ(p.Top(), MulDiv(40, c.screen, 96));
    EXPECT_EQ(p.OuterMargin(), c.margin);
    EXPECT_EQ(p.InnerMargin(), c.margin);
    EXPECT_EQ(p.Spacing(), c.spacing);
    EXPECT_EQ(p.Labels().Font().Size(), MulDiv(8, c.screen, 96));
    // The label font as the panel draws it: the numbers' ascent and the caption's width.
    const int A = p.NumberAscent();
    // Canvas() is not const, hence the cast; the call only measures text.
    const int T = const_cast<TktRotarySwitchPanel&>(p).Canvas().TextWidth("State");
    EXPECT_EQ(p.SwitchesLeft(), c.margin + T + c.margin);
    EXPECT_EQ(p.SwitchesTop(), c.margin + A + c.margin);
    // Eight switches have seven gaps between them, so one spacing is taken off. At 192 the
    // switches span 8 * (60 + 4) - 4 = 508, with a margin of 10 after them.
    EXPECT_EQ(p.Width(),
              p.SwitchesLeft() + 8 * (c.template_.cx + c.spacing) - c.spacing + c.margin);
    EXPECT_EQ(p.Height(), p.SwitchesTop() + c.template_.cy + c.margin);
    EXPECT_EQ(p.Painter().Width(), c.template_.cx);
    EXPECT_EQ(p.Painter().Height(), c.template_.cy);
    ASSERT_EQ(p.SwitchCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Switches stand one template width plus one spacing apart: 64 pixels at 192 and 48 at
        // 144.
        EXPECT_EQ(p.Switch(i)->BoundsRect(),
                  Bounds(p.SwitchesLeft() + i * (c.template_.cx + c.spacing), p.SwitchesTop(),
                         c.template_.cx, c.template_.cy));
        // Each switch shows its own digit of the setting; for i = 3 that is A, position 10.
        EXPECT_TRUE(Shows(*p.Switch(i), {.Width = c.template_.cx,
                                         .Height = c.template_.cy,
                                         .Hexadecimal = true,
                                         .Position = HexDigitToInt("104A022F"[i])}));
    }
}

TEST_P(DemoScale, TheWindowAndItsControlsTakeTheScale) {
    const ScaleCase& c = GetParam();
    Open(c.screen);
    const auto scaled = [&](int v) { return MulDiv(v, c.screen, 96); };
    EXPECT_EQ(Form2->ClientWidth(), scaled(406));
    EXPECT_EQ(Form2->ClientHeight(), scaled(225));
    // Spec holds the size the platform window was given, so this checks the window itself and not
    // just the form's own figure.
    EXPECT_EQ(platform->Find(Window(Form2))->Spec.ClientWidth, scaled(406));
    EXPECT_EQ(Form2->Font().Height(), scaled(-11));
    EXPECT_EQ(Form2->Label1->Font().Height(), scaled(-11));
    EXPECT_EQ(Form2->Edit1->Font().Height(), scaled(-11));
    // The right and bottom edges are scaled as sums. At 192 the rectangle runs from 164,336 to
    // 646,378.
    EXPECT_EQ(Form2->Edit1->BoundsRect(),
              Rect(scaled(82), scaled(168), scaled(82 + 241), scaled(168 + 21)));
    EXPECT_EQ(Form2->Label3->Left(), scaled(216));
    EXPECT_EQ(Form2->Label3->Top(), scaled(128));
}

// 192 doubles every value exactly, while 144 brings halves that have to be rounded.
INSTANTIATE_TEST_SUITE_P(Demo, DemoScale,
                         testing::Values(ScaleCase{192, Bounds(48, 80, 80, 140), 10, 4, {60, 100}},
                                         ScaleCase{144, Bounds(36, 60, 60, 105), 8, 3, {45, 75}}));

// The shown window comes to screens of other resolutions, one after the other: each time it
// looks as the window read at that resolution does, to the pixel, and keeps its state.
class DemoScaleWhileShown : public testing_support::HeadlessAppTest,
                            public testing::WithParamInterface<std::vector<int>> {
protected:
    void TearDown() override {
        HeadlessAppTest::TearDown();
        Form2 = nullptr;
    }
    // Owns a copy of the pixels, so it stays usable after the form it was taken from is destroyed.
    struct Picture {
        int Width = 0, Height = 0;
        std::vector<uint8_t> Pixels;
        bool operator==(const Picture&) const = default;
    };
    Picture Shown() {
        const PixelView v = platform->Pixels(Window(Form2));
        Picture p{v.Width, v.Height, {}};
        // Copies the visible bytes of each row and drops any padding, so equality depends on size
        // and pixels alone.
        for (int y = 0; y < v.Height; ++y)
            p.Pixels.insert(p.Pixels.end(), v.Data + y * v.Stride,
                            v.Data + y * v.Stride + v.Width * 3);
        return p;
    }
    void Open(int screen) {
        platform->SetPixelsPerInch(screen);
        Application->CreateForm(Form2);
        ShowAndPump(Form2);
        // A setting other than the one the demo starts with, so a form that lost its state on a
        // change of scale would show it.
        Form2->ktRotarySwitchPanel1->SetSetting("0123ABCD"); // also writes the edit box
        Application->ProcessMessages();
    }
};

TEST_P(DemoScaleWhileShown, LooksAsIfReadAtEachResolution) {
    const std::vector<int>& screens = GetParam();
    std::vector<Picture> wanted;
    // The first pass opens a new form at each resolution and keeps its picture as the reference
    // for the second pass.
    for (int screen : screens) {
        Open(screen);
        wanted.push_back(Shown());
        // The next Open creates into Form2 again, so this form has to go first.
        Application->DestroyForms();
    }
    // The second pass keeps one form throughout. It opens at the first resolution, so the changes
    // start from index 1.
    Open(screens[0]);
    for (size_t i = 1; i < screens.size(); ++i) {
        SCOPED_TRACE(screens[i]);
        // Unlike SetPixelsPerInch in Open, this reaches a window already shown; the new layout is
        // read after the messages have run.
        platform->ChangeScreenScale(screens[i]);
        Application->ProcessMessages();
        EXPECT_EQ(Form2->PixelsPerInch(), screens[i]);
        EXPECT_EQ(Form2->ktRotarySwitchPanel1->Setting(), "0123ABCD");
        const Picture now = Shown();
        // Compared apart from the pixels so that a failure prints the sizes; the full comparison
        // below yields just true or false.
        EXPECT_EQ(now.Width, wanted[i].Width);
        EXPECT_EQ(now.Height, wanted[i].Height);
        EXPECT_TRUE(now == wanted[i]);
    }
}

// Several lists return to an earlier resolution, where rounding must not add up: a margin of 5
// that became 8 at 144 has to be 5 again at 96.
INSTANTIATE_TEST_SUITE_P(Demo, DemoScaleWhileShown,
                         testing::Values(std::vector<int>{96, 144, 96}, std::vector<int>{96, 192},
                                         std::vector<int>{96, 144, 192, 120, 96},
                                         std::vector<int>{192, 144},
                                         std::vector<int>{144, 96, 144}));

TEST(DemoScaleWhileShown, AFormThatIsNotScaledStaysAsItIs) {
    // Unsets KT_SCALE for this test, since a value from the surroundings would change the starting
    // scale of 96.
    testing_support::ScopedEnv env("KT_SCALE", nullptr);
    auto headless = std::make_unique<HeadlessPlatform>();
    // Taken before the pointer is moved away: Application owns the platform afterwards, and the
    // test still needs to change its scale.
    HeadlessPlatform& platform = *headless;
    Application->SetPlatform(std::move(headless));
    Application->CreateForm(Form2);
    // Turned off after the form is read at 96 and before the screen changes, so the later change
    // must leave the layout alone.
    Form2->SetScaled(false);
    Form2->Show();
    Application->ProcessMessages();
    platform.ChangeScreenScale(144);
    Application->ProcessMessages();
    EXPECT_EQ(Form2->PixelsPerInch(), 96);
    EXPECT_EQ(Form2->ClientWidth(), 406);
    EXPECT_EQ(Form2->ktRotarySwitch1->BoundsRect(), Bounds(24, 40, 40, 70));
    // No fixture cleans up here, so the test destroys the form and clears the global itself.
    Application->DestroyForms();
    Form2 = nullptr;
}

TEST(DemoScaleFromEnvironment, KtScaleSetsTheScreen) {
    // Set before the platform and the form are made. Nothing here calls SetPixelsPerInch, so the
    // doubled bounds, 24 to 48 and 70 to 140, come from the variable.
    testing_support::ScopedEnv env("KT_SCALE", "2");
    Application->SetPlatform(std::make_unique<HeadlessPlatform>());
    Application->CreateForm(Form2);
    EXPECT_EQ(Form2->ktRotarySwitch1->BoundsRect(), Bounds(48, 80, 80, 140));
    Application->DestroyForms();
    Form2 = nullptr;
}

} // namespace
