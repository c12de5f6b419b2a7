// The frame the Wayland platform draws where the compositor draws none, and its message box:
// their layout, what the pointer does on them, and their pictures, without a compositor.
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"
#include "kt/graphics/Color.h"
#include "kt/platform/wayland/WlFrame.h"
#include "kt/platform/wayland/WlFramePainter.h"
#include "kt/platform/wayland/WlMessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace kt;

namespace {

// Checks the window frame and the message box as plain values and bitmaps. A WlFrameLayout turns
// the buttons, the kind of border, the scale and the client size into rectangles and hit tests; a
// WlFrameControl takes pointer events against such a layout and answers with the action to carry
// out; PaintFrame draws a layout in a given state. The tests follow that path from geometry to
// pointer to pixels. The message box lays itself out when it is constructed, and is then asked for
// its lines, its button and its picture.
constexpr uint8_t kAllButtons = kTitleClose | kTitleMinimize | kTitleMaximize;

// The coordinates are device pixels. At scale 1 they equal the layout's units, so some tests pass
// layout rectangles without converting them.
TColor PixelAt(TBitmap& b, int x, int y) {
    return b.Canvas().Pixel(x, y);
}

// Whether any pixel of the rectangle (device pixels) has the colour.
bool Has(TBitmap& b, const PlatformRect& r, TColor color) {
    // The colours passed in are mostly system colours, which name an entry and not an RGB value,
    // while a pixel reads back as RGB; without this step they would not match.
    const TColor rgb = ColorToRGB(color);
    for (int y = r.Y; y < r.Y + r.H; ++y)
        for (int x = r.X; x < r.X + r.W; ++x)
            if (PixelAt(b, x, y) == rgb)
                return true;
    return false;
}

} // namespace

TEST(WaylandFrame, PartsAndTheirPlaces) {
    // The client size is 400 x 300. The width adds a border of 4 on both sides, 408; the top is
    // the border and a caption of 22, 26; the height is 26 + 300 + 4 = 330.
    const WlFrameLayout sizing(kAllButtons, true, false, 1, 400, 300);
    EXPECT_EQ(sizing.Border(), 4);
    EXPECT_EQ(sizing.Top(), 26);
    EXPECT_EQ(sizing.Width(), 408);
    EXPECT_EQ(sizing.Height(), 330);
    // From the right: close, a gap, maximise, minimise.
    const PlatformRect close = sizing.ButtonRect(FramePart::Close);
    const PlatformRect max = sizing.ButtonRect(FramePart::Maximize);
    const PlatformRect min = sizing.ButtonRect(FramePart::Minimize);
    // The close button ends 2 short of the caption's right end, at 402. It is 16 high and centred
    // in the 22 of the caption, so it starts at 4 + 3 = 7.
    EXPECT_EQ(close.X + close.W, 4 + 400 - 2);
    EXPECT_EQ(max.X + max.W + 4, close.X);
    EXPECT_EQ(min.X + min.W, max.X);
    EXPECT_EQ(close.Y, 4 + (22 - 16) / 2);

    struct Case {
        double X, Y;
        FramePart Part;
    };
    // A corner reaches further along the edge than the border is thick: (15, 2) and (2, 15) still
    // size diagonally, while (200, 1) is the plain top edge. Positions may be fractions, so 407.5
    // is still inside a width of 408 and 408 itself is outside.
    const Case cases[] = {
        {0, 0, FramePart::TopLeft},
        {15, 2, FramePart::TopLeft},
        {2, 15, FramePart::TopLeft},
        {200, 1, FramePart::Top},
        {407, 0, FramePart::TopRight},
        {0, 329, FramePart::BottomLeft},
        {407.5, 329.5, FramePart::BottomRight},
        {1, 200, FramePart::Left},
        {406, 200, FramePart::Right},
        {200, 328, FramePart::Bottom},
        {100, 10, FramePart::Caption},
        {close.X + 1.0, close.Y + 1.0, FramePart::Close},
        {max.X + 1.0, max.Y + 1.0, FramePart::Maximize},
        {min.X + 1.0, min.Y + 1.0, FramePart::Minimize},
        {close.X - 1.0, close.Y + 1.0, FramePart::Caption}, // the gap
        {200, 26, FramePart::None},                         // the client area is the window's own
        {-1, 10, FramePart::None},
        {408, 10, FramePart::None},
    };
    // Compared as ints so that a failure prints plain numbers.
    for (const Case& c : cases)
        EXPECT_EQ(int(sizing.HitTest(c.X, c.Y)), int(c.Part)) << c.X << ", " << c.Y;

    // A fixed border is no handle to size with; a maximised window has none; a dialog only
    // the close button.
    const WlFrameLayout fixed(kTitleClose, false, false, 1, 300, 200);
    EXPECT_EQ(fixed.Border(), 2);
    EXPECT_EQ(int(fixed.HitTest(0, 0)), int(FramePart::None));
    EXPECT_EQ(int(fixed.HitTest(1, 100)), int(FramePart::None));
    // A button that is not there has a rectangle of width 0.
    EXPECT_EQ(fixed.ButtonRect(FramePart::Maximize).W, 0);
    EXPECT_EQ(fixed.ButtonRect(FramePart::Minimize).W, 0);
    const WlFrameLayout maximized(kAllButtons, true, true, 1, 800, 570);
    EXPECT_EQ(maximized.Border(), 0);
    EXPECT_EQ(maximized.Height(), 22 + 570);
    // Without a border the caption starts at the very corner, so this point moves the window where
    // a sizable frame would have its top left handle.
    EXPECT_EQ(int(maximized.HitTest(0, 0)), int(FramePart::Caption));
    // Buttons with no room in a narrow caption are left out rather than drawn over the frame.
    const WlFrameLayout narrow(kAllButtons, true, false, 1, 30, 10);
    EXPECT_GT(narrow.ButtonRect(FramePart::Close).W, 0);
    // Minimise lies furthest from the right end, so it has to give way while close keeps its
    // place.
    EXPECT_EQ(narrow.ButtonRect(FramePart::Minimize).W, 0);
}

// Press and Release are given no position: the control uses the one from the last Motion. That is
// why the steps for them leave X and Y at 0, and why a sequence starts with a move.
TEST(WaylandFrame, PointerOnTheFrame) {
    const WlFrameLayout layout(kAllButtons, true, false, 1, 400, 300);
    const PlatformRect close = layout.ButtonRect(FramePart::Close);
    const PlatformRect max = layout.ButtonRect(FramePart::Maximize);
    const PlatformRect min = layout.ButtonRect(FramePart::Minimize);
    struct Step {
        char What; // m(ove) to X, Y; p(ress) / r(elease) left, R: right press; l(eave)
        double X = 0, Y = 0;
        uint32_t Time = 0;
        FrameAction Expected = FrameAction::None;
    };
    // Two units in from the button's corner, so the steps hold wherever the layout puts the
    // buttons.
    const auto on = [](const PlatformRect& r) { return std::pair{r.X + 2.0, r.Y + 2.0}; };
    struct Sequence {
        const char* Name;
        std::vector<Step> Steps;
    };
    // A button acts on release, and only if the press began on it and the pointer is still there.
    // The caption and the edges act on the press, since the compositor takes over from then on.
    // For the double click, 1400 comes 400 after 1000 and maximises; 1500 is only 100 later but
    // moves, because the pair is used up; 2100 is 600 after that and too late to count as a second
    // press.
    const Sequence sequences[] = {
        {"close acts on release",
         {{'m', on(close).first, on(close).second, 0, FrameAction::Redraw},
          {'p', 0, 0, 10, FrameAction::Redraw},
          {'r', 0, 0, 20, FrameAction::Close}}},
        {"a press taken off the button does nothing",
         {{'m', on(close).first, on(close).second, 0, FrameAction::Redraw},
          {'p', 0, 0, 10, FrameAction::Redraw},
          {'m', 100, 10, 0, FrameAction::Redraw},
          {'r', 0, 0, 20, FrameAction::Redraw}}},
        {"a press begun elsewhere does nothing on a button",
         {{'m', 100, 10, 0, FrameAction::None},
          {'p', 0, 0, 10, FrameAction::Move},
          {'m', on(close).first, on(close).second, 0, FrameAction::Redraw},
          {'r', 0, 0, 20, FrameAction::None}}},
        {"minimise and maximise",
         {{'m', on(min).first, on(min).second, 0, FrameAction::Redraw},
          {'p', 0, 0, 10, FrameAction::Redraw},
          {'r', 0, 0, 20, FrameAction::Minimize},
          {'m', on(max).first, on(max).second, 0, FrameAction::Redraw},
          {'p', 0, 0, 30, FrameAction::Redraw},
          {'r', 0, 0, 40, FrameAction::ToggleMaximize}}},
        {"the caption moves; a second press soon after maximises",
         {{'m', 100, 10, 0, FrameAction::None},
          {'p', 0, 0, 1000, FrameAction::Move},
          {'r', 0, 0, 1050, FrameAction::None},
          {'p', 0, 0, 1400, FrameAction::ToggleMaximize},
          {'p', 0, 0, 1500, FrameAction::Move}, // a third starts anew
          {'p', 0, 0, 2100, FrameAction::Move}}},
        {"edges size, the right button opens the window menu",
         {{'m', 200, 329, 0, FrameAction::None},
          {'p', 0, 0, 10, FrameAction::Resize},
          {'m', 100, 10, 0, FrameAction::None},
          {'R', 0, 0, 20, FrameAction::WindowMenu}}},
        {"leaving lets go of a held button",
         {{'m', on(close).first, on(close).second, 0, FrameAction::Redraw},
          {'p', 0, 0, 10, FrameAction::Redraw},
          {'l', 0, 0, 0, FrameAction::Redraw},
          {'m', on(close).first, on(close).second, 0, FrameAction::Redraw},
          {'r', 0, 0, 20, FrameAction::None}}},
    };
    for (const Sequence& s : sequences) {
        // A new control for each sequence, so that no held button or time of a last press carries
        // over from the one before.
        WlFrameControl control;
        int i = 0;
        for (const Step& step : s.Steps) {
            FrameAction got = FrameAction::None;
            switch (step.What) {
            case 'm':
                got = control.Motion(layout, step.X, step.Y);
                break;
            case 'p':
                got = control.Press(layout, MouseButtonId::Left, step.Time);
                break;
            case 'R':
                got = control.Press(layout, MouseButtonId::Right, step.Time);
                break;
            case 'r':
                got = control.Release(layout, MouseButtonId::Left);
                break;
            case 'l':
                got = control.Leave();
                break;
            }
            // The step is counted from 0 within its sequence.
            EXPECT_EQ(int(got), int(step.Expected)) << s.Name << ", step " << i;
            ++i;
        }
    }
    // The edge pressed is the one the compositor sizes from (xdg_toplevel.resize_edge).
    WlFrameControl control;
    // The last pixel of the 408 x 330 frame, its bottom right corner. The protocol's edges are
    // bits, bottom 2 and right 8, which gives the 10 expected below.
    control.Motion(layout, 407, 329);
    ASSERT_EQ(int(control.Press(layout, MouseButtonId::Left, 0)), int(FrameAction::Resize));
    EXPECT_EQ(control.ResizeEdge(), 10u);
    // Without a maximise button a double click on the caption only moves.
    const WlFrameLayout dialog(kTitleClose, false, false, 1, 300, 100);
    WlFrameControl d;
    // Both presses fall on the caption, 100 apart, which would maximise a window that has the
    // button for it.
    d.Motion(dialog, 50, 10);
    EXPECT_EQ(int(d.Press(dialog, MouseButtonId::Left, 0)), int(FrameAction::Move));
    EXPECT_EQ(int(d.Press(dialog, MouseButtonId::Left, 100)), int(FrameAction::Move));
}

TEST(WaylandFrame, PictureAtEachScale) {
    // Resolved to RGB once, to be compared with pixels. A blend of two of these colours, as
    // stretching would leave at the edges, is not in the set.
    const std::set<TColor> frameColours = {ColorToRGB(clBtnFace),    ColorToRGB(clBtnHighlight),
                                           ColorToRGB(cl3DLight),    ColorToRGB(clBtnShadow),
                                           ColorToRGB(cl3DDkShadow), ColorToRGB(clBtnText)};
    for (double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const WlFrameLayout layout(kAllButtons, true, false, scale, 300, 200);
        TBitmap picture;
        PaintFrame(picture, layout, "Title", {});
        // The frame is 300 + 8 by 200 + 30 units, so at 1.5 the picture is 462 x 345. A wrong size
        // ends the test here, before the loops below read pixels by the layout.
        ASSERT_EQ(picture.Width(), int(std::lround(308 * scale)));
        ASSERT_EQ(picture.Height(), int(std::lround(230 * scale)));
        // Drawn at the device size, not stretched: the buttons hold only the frame's own
        // colours (no blend of two), and each one's glyph is there.
        for (FramePart b : {FramePart::Close, FramePart::Maximize, FramePart::Minimize}) {
            // The layout's rectangles are in units and the picture is in device pixels, so they
            // have to be converted before any pixel is read.
            const PlatformRect r = layout.Device(layout.ButtonRect(b));
            std::set<TColor> seen;
            for (int y = r.Y; y < r.Y + r.H; ++y)
                for (int x = r.X; x < r.X + r.W; ++x)
                    seen.insert(PixelAt(picture, x, y));
            for (TColor c : seen)
                EXPECT_TRUE(frameColours.count(c)) << "button " << int(b) << ": " << std::hex << c;
            EXPECT_TRUE(seen.count(ColorToRGB(clBtnText))) << "no glyph on button " << int(b);
        }
        // The title's text on the active caption, left of the buttons.
        const PlatformRect caption = layout.Device(layout.CaptionRect());
        // The left third is well away from the buttons on the right, so text colour found here
        // comes from the title.
        EXPECT_TRUE(Has(picture, {caption.X, caption.Y, caption.W / 3, caption.H}, clCaptionText));
        EXPECT_TRUE(Has(picture, caption, clActiveCaption));
    }
}

TEST(WaylandFrame, PictureFollowsTitleStateAndPress) {
    const WlFrameLayout layout(kAllButtons, true, false, 1, 300, 200);
    const PlatformRect caption = layout.Device(layout.CaptionRect());
    TBitmap active, inactive, untitled, pressed;
    PaintFrame(active, layout, "Title", {.Active = true});
    PaintFrame(inactive, layout, "Title", {.Active = false});
    PaintFrame(untitled, layout, "", {.Active = true});
    EXPECT_TRUE(Has(inactive, caption, clInactiveCaption));
    EXPECT_FALSE(Has(inactive, caption, clActiveCaption));
    // Shows that the title is what puts this colour there, which the check in the test of the
    // scales relies on.
    EXPECT_FALSE(Has(untitled, {caption.X, caption.Y, caption.W / 3, caption.H}, clCaptionText));
    // A held button is sunk only while the pointer is on it.
    const PlatformRect close = layout.ButtonRect(FramePart::Close);
    PaintFrame(pressed, layout, "Title",
               {.Active = true, .Hover = FramePart::Close, .Pressed = FramePart::Close});
    // The same button is still held, but the pointer has moved to the caption, so it has to look
    // raised again.
    TBitmap away;
    PaintFrame(away, layout, "Title",
               {.Active = true, .Hover = FramePart::Caption, .Pressed = FramePart::Close});
    // The top left pixel of a button tells its state: the highlight when it is raised, the dark
    // shadow when it is sunk.
    EXPECT_EQ(PixelAt(active, close.X, close.Y), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelAt(pressed, close.X, close.Y), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(PixelAt(away, close.X, close.Y), ColorToRGB(clBtnHighlight));
    // Only the caption differs between titles; the rest of the frame stays as it was.
    for (int y = 0; y < active.Height(); ++y)
        for (int x = 0; x < active.Width(); ++x)
            if (y < caption.Y || y >= caption.Y + caption.H) {
                // An assertion, so that a wrong picture reports its first differing pixel and not
                // thousands.
                ASSERT_EQ(PixelAt(active, x, y), PixelAt(untitled, x, y)) << x << ", " << y;
            }
}

TEST(WaylandMessageBox, LayoutAndPicture) {
    // After the text come the scale and the size of the output that the box has to fit in. The
    // text mixes both kinds of line end, and neither may leave a character behind in the lines.
    const WlMessageBoxPicture box("First line\r\nSecond line, longer than the first\nThird", 1, 800,
                                  600);
    // The layout depends on measured text, so a machine without a font skips the test and does not
    // fail it.
    if (!box.HasFont())
        GTEST_SKIP() << "no font to lay the box out with";
    EXPECT_EQ(box.Lines(), (std::vector<std::string>{
                               "First line", "Second line, longer than the first", "Third"}));
    const PlatformRect& ok = box.Button();
    // Halving whole numbers can put the two centres one pixel apart.
    EXPECT_NEAR(ok.X + ok.W / 2, box.Width() / 2, 1);
    EXPECT_LT(ok.Y + ok.H, box.Height());
    // The button includes its left and top edge and excludes its right one, as the frame's
    // rectangles do.
    EXPECT_TRUE(box.OnButton(ok.X, ok.Y));
    EXPECT_FALSE(box.OnButton(ok.X + ok.W, ok.Y));
    TBitmap raised, sunk;
    box.Paint(raised, false);
    box.Paint(sunk, true);
    ASSERT_EQ(raised.Width(), box.Width());
    EXPECT_EQ(PixelAt(raised, 3, 3), ColorToRGB(clBtnFace));
    EXPECT_TRUE(Has(raised, {0, 0, box.Width(), ok.Y}, clBtnText)); // the text
    // Pressing changes the button alone.
    for (int y = 0; y < raised.Height(); ++y)
        for (int x = 0; x < raised.Width(); ++x)
            if (!box.OnButton(x, y)) {
                ASSERT_EQ(PixelAt(raised, x, y), PixelAt(sunk, x, y)) << x << ", " << y;
            }
    // One pixel in from the corner lies on the button's edge, which is drawn differently when it
    // is sunk.
    EXPECT_NE(PixelAt(raised, ok.X + 1, ok.Y + 1), PixelAt(sunk, ok.X + 1, ok.Y + 1));

    // A long text is wrapped to the output, one with more lines than it has room for cut.
    std::string words, lines;
    // One line of 1000 characters without a break of its own, so the width of 400 can be kept only
    // by wrapping at the spaces.
    for (int i = 0; i < 200; ++i)
        words += "word ";
    for (int i = 0; i < 100; ++i)
        lines += "line\n";
    const WlMessageBoxPicture wide(words, 1, 400, 600);
    EXPECT_LE(wide.Width(), 400);
    EXPECT_GT(wide.Lines().size(), 3u);
    const WlMessageBoxPicture tall(lines, 1, 800, 300);
    EXPECT_LE(tall.Height(), 300);
    // The last line that is kept ends in dots, to show that text was left out.
    EXPECT_EQ(tall.Lines().back().substr(tall.Lines().back().size() - 3), "...");
    // At 2 everything is twice as large, drawn at the device size.
    const WlMessageBoxPicture doubled("First line", 2, 1600, 1200);
    const WlMessageBoxPicture single("First line", 1, 800, 600);
    // The ratio may lie between 1.9 and 2.1, since a font's line height need not double exactly.
    EXPECT_NEAR(double(doubled.Height()) / single.Height(), 2, 0.1); // the font's hinting
}
