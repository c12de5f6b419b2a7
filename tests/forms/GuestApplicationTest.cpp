// The application as a guest: a form of ours on a host's surface paints to it, and its timers
// run on the host's clock.
#include "kt/forms/GuestApplication.h"
#include "kt/forms/Forms.h"
#include "kt/platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kt;
using namespace std::chrono_literals;

namespace {

// Keeps the due times in the order they were announced, so that back() is the deadline the host
// would now wait for.
struct Host : GuestHost {
    std::vector<TimePoint> scheduled;
    void ScheduleTimer(TimePoint due) override { scheduled.push_back(due); }
};

// Gathers the rectangles of successive repaints; it copies them because the span is valid just for
// the call.
struct Surface : GuestWindowClient {
    std::vector<PlatformRect> painted;
    void Repaint(WindowId, std::span<const PlatformRect> rects) override {
        painted.insert(painted.end(), rects.begin(), rects.end());
    }
    void Resized(WindowId, int, int) override {}
};

class GuestApplication : public testing::Test {
protected:
    // Starts without a platform, since the guest application refuses to start over one of another
    // kind.
    void SetUp() override { Application->SetPlatform(nullptr); }
    // Runs before the fixture's members are destroyed, so the platform is let go while the host
    // and the surface it was given still exist.
    void TearDown() override {
        Application->SetPlatform(nullptr);
        Platform::Install({});
    }
    Host host;
    Surface surface;
};

TEST_F(GuestApplication, AFormPaintsToTheHostAndItsTimersRunOnTheHostsClock) {
    GuestPlatform* guest = StartGuestApplication(host);
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(Application->GetPlatform(), guest);
    EXPECT_EQ(StartGuestApplication(host), guest); // once open it stays

    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetClientSize(50, 40);
    form->SetColor(clRed);
    // Creates the window ahead of Show, so that the surface is attached in time to receive the
    // first painting, which RunDue carries out.
    form->HandleNeeded();
    const WindowId window = form->Host()->Window();
    guest->SetClient(window, &surface);
    form->Show();
    guest->RunDue();
    ASSERT_FALSE(surface.painted.empty());
    EXPECT_EQ(surface.painted[0], (PlatformRect{0, 0, 50, 40}));
    const PixelView pixels = guest->Pixels(window);
    EXPECT_EQ(pixels.Data[2], 0xFF); // red, in BGR
    EXPECT_EQ(pixels.Data[0], 0x00);

    // The exact start of the timer is unknown, so its deadline is bracketed: no earlier than 250
    // ms after this moment and no later than 250 ms after the check.
    const TimePoint before = guest->Now();
    const size_t told = host.scheduled.size();
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetInterval(250);
    struct Sink : TObject {
        void Tick(TObject*) {}
    } sink;
    timer->SetOnTimer(TNotifyEvent::Make(&sink, &Sink::Tick));
    timer->SetEnabled(true);
    // Started by the host's code, outside our work: the host hears of it without a run.
    ASSERT_GT(host.scheduled.size(), told);
    EXPECT_GE(host.scheduled.back(), before + 250ms);
    EXPECT_LE(host.scheduled.back(), guest->Now() + 250ms);
    timer->SetEnabled(false);
    // With the timer off nothing is left to wait for, and the host is told so by kNoDeadline.
    guest->RunDue();
    EXPECT_EQ(host.scheduled.back(), kNoDeadline);
}

// A null result means refusal, and the platform already installed must still be in place
// afterwards.
TEST_F(GuestApplication, AnApplicationOnAnotherPlatformIsLeftAlone) {
    Application->SetPlatform(std::make_unique<HeadlessPlatform>());
    EXPECT_EQ(StartGuestApplication(host), nullptr);
    EXPECT_STREQ(Application->GetPlatform()->Name(), "headless");
}

} // namespace
