/*
 * Drives the headless platform through its public calls and reads back what it kept: pixels,
 * queued events, and records of messages and window state. Each test has a platform of its own, so
 * no state passes from one to the next. Most open a small window, present a frame or feed in
 * synthetic input, and then take the events out in the order they were queued. Calls that cannot
 * be met, such as an absurd size or a pixel outside the window, are expected to throw.
 */
#include "kt/platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace kt;

namespace {

// The frame buffers in the tests are sized by hand to width * height * 3 bytes, 96 for the default
// window, so a change of the defaults has to be followed there.
WindowId MakeWindow(HeadlessPlatform& p, int w = 8, int h = 4) {
    return p.CreateWindow({.Title = "T", .ClientWidth = w, .ClientHeight = h});
}

} // namespace

TEST(HeadlessPlatform, PresentCopiesOnlyTheGivenRectangles) {
    HeadlessPlatform p;
    WindowId id = MakeWindow(p);
    std::vector<uint8_t> frame(8 * 4 * 3);
    // The bytes lie in the order blue, green, red, while PixelAt returns red in the highest byte:
    // 30 20 10 in memory reads as 0x102030.
    for (size_t i = 0; i < frame.size(); i += 3) {
        frame[i] = 0x30; // blue
        frame[i + 1] = 0x20;
        frame[i + 2] = 0x10; // red
    }
    // Left 2, top 1, width 3, height 2: columns 2 to 4 and rows 1 to 2 are copied, and the rest
    // stays 0.
    PlatformRect dirty{2, 1, 3, 2};
    p.Present(id, {frame.data(), 8 * 3, 8, 4}, {&dirty, 1});
    EXPECT_EQ(p.PixelAt(id, 2, 1), 0x102030u);
    EXPECT_EQ(p.PixelAt(id, 4, 2), 0x102030u);
    EXPECT_EQ(p.PixelAt(id, 5, 2), 0u); // right edge exclusive
    EXPECT_EQ(p.PixelAt(id, 2, 3), 0u); // bottom edge exclusive
    EXPECT_EQ(p.PixelAt(id, 1, 1), 0u);
    EXPECT_EQ(p.Find(id)->LastPresented, std::vector<PlatformRect>{dirty});
    // Column 8 is the first one outside a window 8 pixels wide.
    EXPECT_THROW(p.PixelAt(id, 8, 0), Exception);
}

TEST(HeadlessPlatform, PresentClipsRectanglesToTheWindow) {
    HeadlessPlatform p;
    WindowId id = MakeWindow(p, 2, 2);
    std::vector<uint8_t> frame(2 * 2 * 3, 0xFF);
    // Reaches past all four edges. Only the part shared with the 2 x 2 window may be copied, as
    // the frame has just 12 bytes.
    PlatformRect huge{-5, -5, 100, 100};
    p.Present(id, {frame.data(), 6, 2, 2}, {&huge, 1});
    EXPECT_EQ(p.PixelAt(id, 1, 1), 0xFFFFFFu);
}

TEST(HeadlessPlatform, SyntheticInputArrivesInOrder) {
    HeadlessPlatform p;
    WindowId id = MakeWindow(p);
    p.Click(id, MouseButtonId::Right, 3, 2, kModShift);
    p.Key(id, VK_SPACE);
    p.Type(id, "é");
    std::vector<EventKind> kinds;
    PlatformEvent e;
    // With no deadline and an empty queue the wait returns another result and does not block,
    // which is what ends the loop.
    while (p.WaitEvent(e, kNoDeadline) == Platform::WaitResult::Event) {
        kinds.push_back(e.Kind);
        if (e.Kind == EventKind::MouseDown) {
            EXPECT_EQ(e.Button, MouseButtonId::Right);
            // The click was given Shift alone; the button being pressed is added to the modifiers.
            EXPECT_EQ(e.Modifiers, kModShift | kModRight);
            EXPECT_EQ(e.X, 3);
        }
        if (e.Kind == EventKind::TextInput) {
            EXPECT_EQ(e.Text, "é");
        }
    }
    // A click first moves the mouse to its place. A key gives a press and a release, and typed
    // text comes as a single event without any key events.
    EXPECT_EQ(kinds, (std::vector<EventKind>{EventKind::MouseMove, EventKind::MouseDown,
                                             EventKind::MouseUp, EventKind::KeyDown,
                                             EventKind::KeyUp, EventKind::TextInput}));
}

TEST(HeadlessPlatform, ShowingAWindowExposesAndFocusesIt) {
    HeadlessPlatform p;
    WindowId id = MakeWindow(p);
    p.ShowWindow(id, true);
    PlatformEvent e;
    ASSERT_TRUE(p.PollEvent(e));
    EXPECT_EQ(e.Kind, EventKind::Exposed);
    ASSERT_TRUE(p.PollEvent(e));
    EXPECT_EQ(e.Kind, EventKind::FocusGained);
    EXPECT_TRUE(p.Find(id)->Visible);
}

TEST(HeadlessPlatform, DestroyingAWindowDropsItsPendingEvents) {
    HeadlessPlatform p;
    WindowId a = MakeWindow(p), b = MakeWindow(p);
    // Queued first, so it would also come out first if it outlived its window.
    p.Key(a, 'A');
    p.Key(b, 'B');
    p.DestroyWindow(a);
    PlatformEvent e;
    ASSERT_TRUE(p.PollEvent(e));
    EXPECT_EQ(e.Window, b);
    EXPECT_EQ(p.Find(a), nullptr);
}

TEST(HeadlessPlatform, ClipboardMessagesAndTextInputAreRecorded) {
    HeadlessPlatform p;
    WindowId id = MakeWindow(p);
    p.SetClipboardText("abc");
    EXPECT_EQ(p.ClipboardText(), "abc");
    p.ShowMessage(id, "Demo", "boom");
    ASSERT_EQ(p.Messages().size(), 1u);
    EXPECT_EQ(p.Messages()[0].Text, "boom");
    p.StartTextInput(id);
    EXPECT_TRUE(p.Find(id)->TextInput);
    p.StopTextInput(id);
    EXPECT_FALSE(p.Find(id)->TextInput);
}

TEST(HeadlessPlatform, AbsurdWindowSizeIsRefused) {
    HeadlessPlatform p;
    EXPECT_THROW(p.CreateWindow({.ClientWidth = 100000, .ClientHeight = 10}), EOutOfResources);
    EXPECT_THROW(p.CreateWindow({.ClientWidth = -1, .ClientHeight = 10}), EOutOfResources);
}

TEST(HeadlessPlatform, AResizeKeepsThePixelsAndIsReportedAsTheRealPlatformReportsIt) {
    HeadlessPlatform p;
    WindowId id = MakeWindow(p, 2, 2);
    std::vector<uint8_t> frame(2 * 2 * 3, 0xFF);
    PlatformRect all{0, 0, 2, 2};
    p.Present(id, {frame.data(), 6, 2, 2}, {&all, 1});
    // The size becomes 3 x 1: the upper row of the white frame stays, the lower one is cut off and
    // the new column is black.
    p.SetClientSize(id, 3, 1); // by code: reported all the same, as SDL does
    p.SetClientSize(id, 3, 1); // no change, no report
    EXPECT_EQ(p.PixelAt(id, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(p.PixelAt(id, 2, 0), 0u); // new
    p.UserResize(id, 5, 5);             // not resizable: the window manager refuses
    p.SetWindowStyle(id, {.Resizable = true});
    p.UserResize(id, 0, 4); // not below 1 x 1
    p.UserMove(id, 7, 9);
    EXPECT_EQ(p.PixelAt(id, 0, 0), 0xFFFFFFu);
    // White in the first frame, but lost when the height went down to 1; growing to 4 rows brings
    // back black, not the old pixel.
    EXPECT_EQ(p.PixelAt(id, 0, 1), 0u);
    std::vector<std::tuple<EventKind, int, int>> events;
    for (PlatformEvent e; p.PollEvent(e);)
        events.emplace_back(e.Kind, e.X, e.Y);
    // X and Y carry the new size for Resized and the new position for Moved. The repeated size and
    // the refused 5 x 5 left no event, and the 0 x 4 was raised to 1 x 4.
    EXPECT_EQ(events, (std::vector<std::tuple<EventKind, int, int>>{
                          {EventKind::Resized, 3, 1},
                          {EventKind::Resized, 1, 4},
                          {EventKind::Moved, 7, 9},
                      }));
    EXPECT_THROW(p.SetClientSize(id, 20000, 1), EOutOfResources);
    EXPECT_THROW(p.SetScreenSize(0, 10), Exception);
}
