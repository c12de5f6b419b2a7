// The guest platform against a fake host: pushes run our pending work once and return, paints
// reach the window's client clipped, timers go to the host's clock, nothing waits.
#include "kt/platform/guest/GuestPlatform.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kt;
using namespace std::chrono_literals;

namespace {

// Runs the guest platform without a window system: a host and a window client that only record
// what they are told, and a pump callback that stands for the program's event loop. A test sets
// `due` or `onEvent`, pushes input with Deliver or Resize or asks for due work with RunDue, and
// the guest calls the pump. It then compares the pump count, the events taken and the recorded
// calls. Calls from our own side, such as SetClientSize, leave their event in the queue, where the
// test has to fetch it itself.
struct FakeHost : GuestHost {
    std::vector<TimePoint> scheduled;
    std::vector<std::string> messages;
    void ScheduleTimer(TimePoint due) override { scheduled.push_back(due); }
    void ShowMessage(const std::string& title, const std::string& text) override {
        messages.push_back(title + ": " + text);
    }
};

// Each Repaint call adds one list, so a test can tell the number of calls from the number of
// rectangles. The span owns nothing, hence the copy.
struct FakeSurface : GuestWindowClient {
    std::vector<std::vector<PlatformRect>> repaints;
    std::vector<std::pair<int, int>> sizes;
    void Repaint(WindowId, std::span<const PlatformRect> rects) override {
        repaints.emplace_back(rects.begin(), rects.end());
    }
    void Resized(WindowId, int w, int h) override { sizes.emplace_back(w, h); }
};

// The order of the members matters: the guest takes the host in its constructor, so the host comes
// first and outlives it. The pump uses members declared after the guest, so it must not run while
// the guest is being constructed.
class GuestPlatformTest : public testing::Test {
protected:
    // The pump plays our event loop: it takes every queued event and answers `due`.
    GuestPlatformTest()
        : guest(host, [this] {
              // Counted before the queue is looked at, so a run that finds no event, as from
              // RunDue, counts too.
              ++pumps;
              PlatformEvent e;
              while (guest.PollEvent(e)) {
                  seen.push_back(e);
                  // An empty std::function throws when called, and some tests set no handler.
                  if (onEvent)
                      onEvent(e);
              }
              return due;
          }) {}

    FakeHost host;
    GuestPlatform guest;
    int pumps = 0;
    std::vector<PlatformEvent> seen;
    std::function<void(const PlatformEvent&)> onEvent;
    TimePoint due = kNoDeadline;
};

TEST_F(GuestPlatformTest, EachPushRunsThePendingWorkOnceAndTellsTheHostOnlyOfANewDeadline) {
    const WindowId w = guest.CreateWindow({.ClientWidth = 10, .ClientHeight = 8});
    guest.Deliver({.Kind = EventKind::MouseDown, .Window = w, .X = 3, .Y = 4});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Kind, EventKind::MouseDown);
    EXPECT_EQ(seen[0].X, 3);
    EXPECT_EQ(pumps, 1);
    EXPECT_TRUE(host.scheduled.empty()); // still no timer

    // The pump returns this deadline twice, after the key and after RunDue, but only the first
    // return is news to the host.
    due = TimePoint{} + 5s;
    guest.Deliver({.Kind = EventKind::KeyDown, .Window = w, .Key = VK_SPACE});
    guest.RunDue();
    ASSERT_EQ(host.scheduled.size(), 1u); // told once, not again for the same deadline
    EXPECT_EQ(host.scheduled[0], TimePoint{} + 5s);
    // Dropping the deadline is a change as well, so the host is told and its timer does not stay
    // set for the old time.
    due = kNoDeadline;
    guest.RunDue();
    EXPECT_EQ(host.scheduled.back(), kNoDeadline);
    // One run each for the mouse press, the key press and the two RunDue calls.
    EXPECT_EQ(pumps, 4);

    // Input for a window that is gone is dropped without running anything.
    guest.DestroyWindow(w);
    guest.Deliver({.Kind = EventKind::MouseUp, .Window = w});
    EXPECT_EQ(pumps, 4);
}

TEST_F(GuestPlatformTest, APushFromInsideOurWorkIsTakenByTheSameRunNotANestedOne) {
    const WindowId w = guest.CreateWindow({.ClientWidth = 4, .ClientHeight = 4});
    int depth = 0, deepest = 0;
    // The depth would reach 2 if the inner Deliver started a second pump. Instead it only queues
    // the release, and the outer pump's loop takes it after this handler has returned.
    onEvent = [&](const PlatformEvent& e) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (e.Kind == EventKind::MouseDown) // a host callback that pushes back at once
            guest.Deliver({.Kind = EventKind::MouseUp, .Window = w});
        --depth;
    };
    guest.Deliver({.Kind = EventKind::MouseDown, .Window = w});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Kind, EventKind::MouseUp);
    EXPECT_EQ(deepest, 1);
}

TEST_F(GuestPlatformTest, PresentCopiesTheClippedRectanglesAndTellsTheClientWhich) {
    const WindowId w = guest.CreateWindow({.ClientWidth = 4, .ClientHeight = 3});
    FakeSurface surface;
    guest.SetClient(w, &surface);
    std::vector<uint8_t> src(4 * 3 * 3);
    // The bytes run from 1 to 36, so none is 0 and a copied pixel differs from one still blank.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i + 1);
    const PixelView view{src.data(), 12, 4, 3};
    // In a 4 x 3 window the first is cut to 4 - 2 = 2 wide and 3 - 1 = 2 high; the second ends at
    // -1 on both axes and vanishes from the list.
    const PlatformRect rects[] = {{2, 1, 5, 5}, {-3, -3, 2, 2}}; // one overhangs, one is outside
    guest.Present(w, view, rects);
    ASSERT_EQ(surface.repaints.size(), 1u);
    EXPECT_EQ(surface.repaints[0], (std::vector<PlatformRect>{{2, 1, 2, 2}}));
    const PixelView got = guest.Pixels(w);
    ASSERT_EQ(got.Width, 4);
    EXPECT_EQ(got.Stride, 12);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The first byte of each pixel is compared: (2, 1) is at 12 + 6 = 18 and must hold 19.
            const bool inside = x >= 2 && y >= 1;
            EXPECT_EQ(got.Data[y * 12 + x * 3], inside ? src[y * 12 + x * 3] : 0) << x << "," << y;
        }
    // Nothing inside: the client hears nothing.
    const PlatformRect outside[] = {{10, 10, 2, 2}};
    guest.Present(w, view, outside);
    EXPECT_EQ(surface.repaints.size(), 1u);
}

TEST_F(GuestPlatformTest, SizesFromEitherSideKeepThePixelsAndReachOurSideAsResized) {
    const WindowId w = guest.CreateWindow({.ClientWidth = 2, .ClientHeight = 2});
    FakeSurface surface;
    guest.SetClient(w, &surface);
    std::vector<uint8_t> src(2 * 2 * 3, 0x7F);
    const PlatformRect all[] = {{0, 0, 2, 2}};
    guest.Present(w, {src.data(), 6, 2, 2}, all);

    guest.Resize(w, 3, 0); // the host's surface; at least 1 x 1
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Kind, EventKind::Resized);
    EXPECT_EQ(std::pair(seen[0].X, seen[0].Y), std::pair(3, 1));
    // Three pixels make a row of 9 bytes, so (1, 0) starts at byte 3 and (2, 0) at byte 6.
    EXPECT_EQ(guest.Pixels(w).Data[3], 0x7F); // (1, 0) kept
    EXPECT_EQ(guest.Pixels(w).Data[6], 0);    // (2, 0) new

    guest.SetClientSize(w, 7, 9); // our side: the host hears it, our side gets the echo
    EXPECT_EQ(surface.sizes, (std::vector<std::pair<int, int>>{{7, 9}}));
    EXPECT_EQ(guest.ClientBounds(w), (PlatformRect{0, 0, 7, 9}));
    PlatformEvent e;
    // SetClientSize does not run the pump, so the echo is still queued here and not in `seen`.
    ASSERT_TRUE(guest.PollEvent(e));
    EXPECT_EQ(e.Kind, EventKind::Resized);

    EXPECT_THROW(guest.SetClientSize(w, 1 << 20, 4), EOutOfResources);
    EXPECT_THROW(guest.Resize(w, 4, 1 << 20), EOutOfResources);
    // Both refused sizes left the window as it was.
    EXPECT_EQ(guest.ClientBounds(w), (PlatformRect{0, 0, 7, 9}));
}

TEST_F(GuestPlatformTest, NothingWaitsAndWakeIsAFlag) {
    PlatformEvent e;
    // With no deadline there is nothing to wait for, hence Dry; with any deadline the answer is
    // Timeout, at once in both cases.
    EXPECT_EQ(guest.WaitEvent(e, kNoDeadline), Platform::WaitResult::Dry);
    EXPECT_EQ(guest.WaitEvent(e, TimePoint{}), Platform::WaitResult::Timeout);
    guest.Wake();
    EXPECT_EQ(guest.WaitEvent(e, kNoDeadline), Platform::WaitResult::Event);
    EXPECT_EQ(e.Kind, EventKind::Wake);
    // The one Wake was used up by the WaitEvent before.
    EXPECT_FALSE(guest.PollEvent(e));
    guest.ShowMessage(kNoWindow, "prog", "it failed");
    EXPECT_EQ(host.messages, (std::vector<std::string>{"prog: it failed"}));
}

TEST(PlatformInstall, AnInstalledPlatformIsWhatSelectMakesWhateverTheEnvironmentSays) {
    // A name that Select rejects, so the first Select can succeed only by ignoring the
    // environment, and the last one throws because it reads it again.
    testing_support::ScopedEnv env("KT_PLATFORM", "no-such-platform");
    FakeHost host;
    Platform::Install([&host] { return std::make_unique<GuestPlatform>(host, nullptr); });
    std::unique_ptr<Platform> p = Platform::Select();
    EXPECT_STREQ(p->Name(), "guest");
    // The installed factory outlasts this test and refers to its local host, so it has to be
    // removed before the test ends.
    Platform::Install({});
    EXPECT_THROW(Platform::Select(), Exception); // the environment counts again
}

} // namespace
