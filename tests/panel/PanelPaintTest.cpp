// The panel's picture: frame, numbers and caption, and switches drawn by the shared painter.
// The label font's glyphs are solid blocks from the baseline to the ascent (11 rows), so a
// text's place shows as the first ink pixel of its cell.
#include "PanelTestSupport.h"
#include "support/BitmapTesting.h"

#include <functional>

using namespace kt;
using namespace kt::panel_test;
using namespace kt::testing_support;

namespace {

const TColor kFace = ColorToRGB(clBtnFace);
const TColor kInk = ColorToRGB(clWindowText);

TColor At(const TBitmap& b, int x, int y) {
    const uint8_t* p = b.ScanLine(y) + x * 3;
    return RGB(p[2], p[1], p[0]);
}

class PanelPaint : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        UseMetricsFont();
    }
};

// The demo's panel, built by hand from its parts at the places the layout rules give.
TEST_F(PanelPaint, TheDemoPanelToThePixel) {
    MakeDemoPanel();
    Show();
    ASSERT_EQ(panel->Width(), 294);
    TBitmap expected;
    expected.SetPixelFormat(pf24bit);
    expected.SetSize(294, 76);
    TCanvas& c = expected.Canvas();
    DrawPanelFrame(c, 0, 0, 293, 75, bsLowered, clBtnHighlight, clBlack, clBtnFace, clBtnFace,
                   clBtnShadow);
    c.Font().Assign(panel->Labels().Font());
    for (int i = 0; i < 8; ++i) {
        const int t = i == 0 ? 7 : 6; // "1" is one pixel wider
        c.TextOut(35 + 32 * i + (30 - t) / 2, 5, std::to_string(i + 1));
    }
    c.TextOut(5, 21, "State");
    TktSwitchPainter painter;
    painter.Setup(30, 50, 16, clBtnFace, true);
    const int positions[] = {1, 0, 4, 10, 0, 2, 2, 15};
    for (int i = 0; i < 8; ++i)
        painter.DrawSwitch(c, 35 + 32 * i, 21, positions[i]);
    EXPECT_TRUE(SamePixels(expected, *Shot()));
    EXPECT_EQ(At(expected, 46, 5), kInk); // "1" at 35 + (30 - 7) div 2
}

// Where texts stand in the less common arrangements.
TEST_F(PanelPaint, TextPlaces) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int inkX, inkY;   // the first ink pixel of a text's cell
        int faceX, faceY; // a pixel of its cell that keeps the face
    };
    const Case cases[] = {
        // Ten switches 10 wide: "10" is 13 wide and starts one pixel left of its switch
        // ((10 - 13) div 2 truncates to -1).
        {"number wider than its switch",
         [&] {
             panel->SetNumSwitches(10);
             panel->Switches().SetWidth(10);
         },
         35 + 9 * 12 - 1, 5, 35 + 9 * 12 - 1 + 6, 5},
        // Numbers below: their row starts InnerMargin below the switches (5 + 50 + 5).
        {"numbers below", [&] { panel->Labels().SetNumbersPosition(npBottom); }, 35 + 11, 60,
         35 + 11, 59 + 11 + 1},
        // A caption at the bottom ends on the row just above SwitchesBottom.
        {"caption left bottom", [&] { panel->Labels().SetLabelPosition(lpLeftBottom); }, 5, 71 - 13,
         5, 70},
        {"caption right bottom", [&] { panel->Labels().SetLabelPosition(lpRightBottom); },
         5 + 126 + 5, 71 - 13, 5 + 126 + 5, 70},
        {"caption right top", [&] { panel->Labels().SetLabelPosition(lpRightTop); }, 5 + 126 + 5,
         21, 5 + 126 + 5 + 5, 21},
        // A cell reaching into the bevel covers it with the face.
        {"no outer margin", [&] { panel->SetOuterMargin(0); }, 0, 16, 0, 16 + 12},
    };
    Show();
    for (const Case& c : cases) {
        c.arrange();
        Pump();
        const auto taken = Shot();
        const TBitmap& shot = *taken;
        EXPECT_EQ(At(shot, c.inkX, c.inkY), kInk) << c.what;
        if (c.inkX > 0) {
            EXPECT_NE(At(shot, c.inkX - 1, c.inkY), kInk) << c.what;
        }
        EXPECT_EQ(At(shot, c.faceX, c.faceY), kFace) << c.what;
        // Back to the four decimal switches of 30 x 50, numbers above, caption top left.
        panel->SetNumSwitches(4);
        panel->Switches().SetWidth(30);
        panel->Labels().SetNumbersPosition(npTop);
        panel->Labels().SetLabelPosition(lpLeftTop);
        panel->SetOuterMargin(5);
    }
}

TEST_F(PanelPaint, NumbersAreDecimalInEveryMode) {
    panel->SetNumSwitches(12);
    panel->Switches().SetSwitchMode(smHexadecimal);
    Show();
    const auto taken = Shot();
    const TBitmap& shot = *taken;
    // "12" is 13 wide ("1" 7, "2" 6): over switch 12 at 35 + 11 * 32 it starts (30 - 13) div 2
    // = 8 pixels in, with the "1" block 6 wide and the "2" block after it.
    const int x = 35 + 11 * 32 + 8;
    EXPECT_EQ(At(shot, x, 5), kInk);
    EXPECT_EQ(At(shot, x + 6, 5), kFace);
    EXPECT_EQ(At(shot, x + 7, 5), kInk);
    EXPECT_EQ(At(shot, x + 12, 5), kFace);
}

TEST_F(PanelPaint, WithoutTextsAndFrameOnlyTheFaceAndTheSwitches) {
    panel->Labels().SetNumbersVisible(false);
    panel->Labels().SetLabelVisible(false);
    panel->PanelParams().SetBorderStyle(bsNone);
    Show();
    const auto expected = [&](int left) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        Clear(*b, panel->Width(), panel->Height(), clBtnFace);
        TktSwitchPainter painter;
        painter.Setup(30, 50, 10, clBtnFace, false);
        for (int i = 0; i < 4; ++i)
            painter.DrawSwitch(b->Canvas(), left + 32 * i, 5, 0);
        return b;
    };
    EXPECT_TRUE(SamePixels(*expected(5), *Shot()));
    // An empty caption draws nothing visible, though its margins keep their room.
    panel->Labels().SetLabelVisible(true);
    panel->Labels().SetSwitchLabel("");
    Pump();
    EXPECT_EQ(panel->SwitchesLeft(), 10);
    EXPECT_TRUE(SamePixels(*expected(10), *Shot()));
}

// A panel whose loading state is on (as while a stream is read) paints nothing, not even
// its face.
class TLoadingPanel : public TktRotarySwitchPanel {
public:
    using TktRotarySwitchPanel::TktRotarySwitchPanel;
    int paints = 0;
    void StartLoading() { IncludeState(csLoading); }
    void EndLoading() { ExcludeState(csLoading); }
    void PaintNow() { Paint(); }

protected:
    void Paint() override {
        ++paints;
        TktRotarySwitchPanel::Paint();
    }
};

TEST_F(PanelPaint, NothingWhileLoadingAndOnlyTheSwitchOnAClick) {
    auto* p = NewComponent<TLoadingPanel>(top.get());
    p->SetParent(top.get());
    p->SetTop(120);
    p->Labels().Font().SetName(kMetricsFont);
    Show();
    EXPECT_EQ(p->paints, 1);
    // A click repaints the switch and presents its rectangle only.
    const TPoint at = p->Switch(1)->ClientToWindow({10, 20});
    platform.Click(Window(), MouseButtonId::Left, at.X, at.Y);
    Pump();
    EXPECT_EQ(p->paints, 1);
    const TRect r = p->Switch(1)->VisibleWindowRect();
    EXPECT_EQ(platform.Find(Window())->LastPresented,
              (std::vector<PlatformRect>{{r.Left, r.Top, r.Width(), r.Height()}}));

    p->StartLoading();
    p->PanelParams().SetFaceColor(clRed);
    p->PaintNow();
    Pump();
    const PixelView v = platform.Pixels(Window());
    const uint8_t* corner = v.Data + size_t(p->Top() + 2) * size_t(v.Stride) + size_t(2) * 3;
    EXPECT_NE(RGB(corner[2], corner[1], corner[0]), clRed);
    p->EndLoading();
    p->Invalidate();
    Pump();
    EXPECT_EQ(platform.PixelAt(Window(), p->Left() + 2, p->Top() + 2), 0xFF0000u);
}

TEST_F(PanelPaint, TheTemplatesShowFocusFramesTheFocusedSwitchOnly) {
    MakeDemoPanel();
    Show();
    const auto plain = Shot();
    panel->Switch(2)->SetFocus(); // without ShowFocus nothing shows it
    Pump();
    EXPECT_TRUE(SamePixels(*plain, *Shot()));

    panel->Switches().SetShowFocus(true);
    ASSERT_TRUE(panel->Switch(2)->Focused()); // the template re-configured, the focus stayed
    Pump();
    const TRect r = panel->Switch(2)->BoundsRect();
    TBitmap expected;
    expected.Assign(*plain);
    expected.Canvas().DrawFocusRect({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    EXPECT_TRUE(SamePixels(expected, *Shot()));

    platform.Key(Window(), VK_TAB); // to the next switch
    Pump();
    const TRect n = panel->Switch(3)->BoundsRect();
    expected.Assign(*plain);
    expected.Canvas().DrawFocusRect({n.Left + 1, n.Top + 1, n.Right - 1, n.Bottom - 1});
    EXPECT_TRUE(SamePixels(expected, *Shot()));
}

// Numbers far wider than their switches (switches 2 to 4 pixels wide, numbers 6 to 13): a
// repaint of any one column, the rest of the panel's pixels spoiled first, draws that column
// as a whole repaint does, numbers included.
TEST_F(PanelPaint, EveryColumnRepaintedAloneAsTheWholePanelShowsIt) {
    panel->SetNumSwitches(12);
    panel->Labels().SetLabelVisible(false);
    for (const bool below : {false, true})
        for (const int width : {2, 3, 4}) {
            SCOPED_TRACE("switches " + std::to_string(width) + " wide, numbers " +
                         (below ? "below" : "above"));
            panel->Labels().SetNumbersPosition(below ? npBottom : npTop);
            panel->Switches().SetWidth(width);
            panel->Switches().SetHeight(20);
            Show();
            const auto whole = Shot();
            TBitmap& back = top->Host()->BackBuffer();
            std::vector<int> wrong;
            for (int x = 0; x < panel->Width(); ++x) {
                for (int y = 0; y < panel->Height(); ++y)
                    std::fill_n(back.ScanLine(panel->Top() + y) + size_t(panel->Left()) * 3,
                                size_t(panel->Width()) * 3, uint8_t(0x5A));
                panel->InvalidateRect({x, 0, x + 1, panel->Height()}, false);
                Pump();
                const auto shot = Shot();
                for (int y = 0; y < panel->Height(); ++y)
                    if (At(*shot, x, y) != At(*whole, x, y)) {
                        wrong.push_back(x);
                        break;
                    }
            }
            EXPECT_EQ(wrong, std::vector<int>{});
            // Nothing of the spoiled pixels shows: each column went out as it was repainted.
            EXPECT_TRUE(SamePixels(*Shot(), *whole));
        }
}

} // namespace
