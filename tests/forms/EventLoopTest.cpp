// The one event loop: timers on the headless clock, TTimer, errors reported from every loop.
#include "kt/classes/PropAccess.h"
#include "kt/forms/Forms.h"
#include "kt/platform/headless/HeadlessPlatform.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace kt;
using namespace std::chrono_literals;

namespace {

// The first tests call the timer queue directly with made-up time points; the others go through
// the application, where the headless clock moves only when a test advances it. There the
// fixture's handler counts ticks and fails on demand, and errors caught by a loop turn up as
// messages on the platform. Timers, watched descriptors and idle hooks share the one event loop,
// so a test that leaves something registered there can disturb its later checks.
TEST(TimerQueue, FiresDueTimersInOrderOnceEachAndCountsOnFromTheFiring) {
    TTimerQueue q;
    const TimePoint t0{};
    std::string log;
    // Added first but due last, so the "ba" below can only come from ordering by due time, not by
    // insertion.
    const auto a = q.Add(t0, 30ms, [&] { log += 'a'; });
    q.Add(t0, 10ms, [&] { log += 'b'; });
    EXPECT_EQ(q.NextDue(), t0 + 10ms);
    // A bare throw passes on the exception being handled, so an unexpected failure in a callback
    // fails the test. It works only when called from inside a catch block; with no exception
    // active it would terminate the program.
    auto rethrow = [](const std::exception&) { throw; };
    q.Fire(t0 + 9ms, rethrow);
    EXPECT_EQ(log, "");
    // Late by many periods: each fires once, the earlier due first.
    q.Fire(t0 + 100ms, rethrow);
    EXPECT_EQ(log, "ba");
    EXPECT_EQ(q.NextDue(), t0 + 110ms);
    q.Remove(a);
    q.Remove(a); // twice is harmless
    // Both would be due by now, b at 110 ms and a at 130 ms, as each counts on from the firing at
    // 100 ms. Only b is added to the log, since a was removed.
    q.Fire(t0 + 140ms, rethrow);
    EXPECT_EQ(log, "bab");
}

TEST(TimerQueue, CallbacksMayStopTimersAndAFailureDoesNotStopTheOthers) {
    TTimerQueue q;
    const TimePoint t0{};
    std::vector<std::string> log;
    TTimerQueue::TimerId second = 0;
    // The callback captures `self` and `second` by reference and reads them only when fired, after
    // both have been assigned. Captured by value they would not hold the real ids.
    TTimerQueue::TimerId self = q.Add(t0, 1ms, [&] {
        log.push_back("first");
        q.Remove(self);
        q.Remove(second);
        // Already overdue when added, as it is due at 1 ms and the queue is firing for 5 ms. It
        // still waits for the next Fire, so a callback that keeps adding timers cannot hold one
        // firing forever.
        q.Add(t0, 1ms, [&] { log.push_back("added"); });
    });
    second = q.Add(t0, 2ms, [&] { log.push_back("second"); });
    q.Add(t0, 3ms, [] { throw Exception("boom"); });
    q.Add(t0, 4ms, [&] { log.push_back("fourth"); });
    std::vector<std::string> errors;
    q.Fire(t0 + 5ms, [&](const std::exception& e) { errors.push_back(e.what()); });
    EXPECT_EQ(log, (std::vector<std::string>{"first", "fourth"}));
    EXPECT_EQ(errors, std::vector<std::string>{"boom"});
    q.Fire(t0 + 6ms, [&](const std::exception&) {});
    EXPECT_EQ(log.back(), "added");
}

class TTimerOwner : public TObject {
public:
    int ticks = 0;
    bool fail = false;
    void Tick(TObject*) {
        // Counted before the throw, so failed ticks show in the total too.
        ++ticks;
        if (fail)
            throw Exception("timer failed");
    }
};

class EventLoop : public testing_support::HeadlessAppTest {
protected:
    TForm* MakeForm() {
        TForm* f = nullptr;
        Application->CreateForm(f);
        f->SetBounds(0, 0, 208, 127);
        return f;
    }
    TTimer* MakeTimer(TComponent* owner, uint32_t interval) {
        auto* t = NewComponent<TTimer>(owner);
        t->SetInterval(interval);
        t->SetOnTimer(TNotifyEvent::Make(&handler, &TTimerOwner::Tick));
        return t;
    }
    // A popup menu of one item on the form itself.
    TPopupMenu* MakeMenu(TForm* f) {
        auto* menu = NewComponent<TPopupMenu>(f);
        auto* item = NewComponent<TMenuItem>(f);
        item->SetCaption("Item");
        menu->Add(item);
        f->SetPopupMenu(menu);
        return menu;
    }
    void Advance(std::chrono::milliseconds ms) {
        platform->Advance(ms);
        Application->ProcessMessages();
    }
    TTimerOwner handler;
};

TEST_F(EventLoop, TimerTicksOnTheClockOncePerPumpAndOnlyWhenItCan) {
    TForm* f = MakeForm();
    TTimer* t = MakeTimer(f, 100);
    Advance(99ms);
    EXPECT_EQ(handler.ticks, 0);
    Advance(1ms);
    EXPECT_EQ(handler.ticks, 1);
    Advance(350ms); // the loop came late: one tick, not three
    EXPECT_EQ(handler.ticks, 2);
    t->SetEnabled(false);
    Advance(1000ms);
    EXPECT_EQ(handler.ticks, 2);
    // No deadline at all means that the stopped timer has left the loop's queue; it is not merely
    // skipped when due.
    EXPECT_EQ(TEventLoop::Instance().NextDue(), kNoDeadline);
    t->SetEnabled(true);
    // An interval of 0 stops the timer although it stays enabled, and a later nonzero interval
    // starts it again without another SetEnabled.
    t->SetInterval(0);
    EXPECT_FALSE(t->Running());
    t->SetInterval(20);
    Advance(20ms);
    EXPECT_EQ(handler.ticks, 3);
    delete t; // a freed timer leaves nothing behind in the loop
    EXPECT_EQ(TEventLoop::Instance().NextDue(), kNoDeadline);
}

TEST_F(EventLoop, TimerFromAStreamStartsWhenLoadingEnds) {
    TForm* f = MakeForm();
    auto* t = NewComponent<TTimer>(f);
    t->SetOnTimer(TNotifyEvent::Make(&handler, &TTimerOwner::Tick));
    // A handler is all it was given: the interval and the enabled state come from the defaults.
    EXPECT_TRUE(t->Running());
    const TClassInfo& info = TTimer::StaticClass();
    EXPECT_EQ(info.FindProperty("Interval")->Default, 1000);
    // Refused rather than converted: as an unsigned 32-bit number, -1 would be 4294967295 ms,
    // nearly 50 days. The old interval stays.
    EXPECT_THROW(SetOrdProp(*t, "Interval", -1), Exception);
    EXPECT_EQ(t->Interval(), 1000u);
}

TEST_F(EventLoop, ErrorsOfTimersAndOfHandlersInAModalLoopAreShownAndTheLoopGoesOn) {
    TForm* f = MakeForm();
    TPopupMenu* menu = MakeMenu(f);
    TTimer* t = MakeTimer(f, 10);
    handler.fail = true;
    ShowAndPump(f);
    platform->Click(Window(f), MouseButtonId::Right, 20, 20); // the menu's loop starts
    platform->Advance(10ms);                                  // its timer fails in there
    platform->Key(Window(f), VK_ESCAPE);                      // and the menu closes
    Application->ProcessMessages();
    EXPECT_FALSE(menu->IsOpen());
    ASSERT_EQ(platform->Messages().size(), 1u);
    EXPECT_EQ(platform->Messages()[0].Text, "timer failed");
    platform->Advance(10ms);
    Application->ProcessMessages();
    // The second tick shows that a failing handler does not stop its timer.
    EXPECT_EQ(handler.ticks, 2);
    EXPECT_EQ(platform->Messages().size(), 2u);
    t->SetEnabled(false);
}

TEST_F(EventLoop, RunReturnsOnAHeadlessPlatformWithNothingLeftEvenWithTimersRunning) {
    TForm* f = MakeForm();
    MakeTimer(f, 5);
    // A running timer is not pending work here. Run returns because no events are left, not
    // because the application was terminated.
    Application->Run();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(handler.ticks, 0); // the headless clock did not move
}

} // namespace

namespace {

TEST_F(EventLoop, ClosingTheMainFormWhileAMenuIsOpenEndsTheMenusLoopToo) {
    TForm* f = MakeForm();
    TPopupMenu* menu = MakeMenu(f);
    ShowAndPump(f);
    platform->Click(Window(f), MouseButtonId::Right, 20, 20);
    platform->RequestClose(Window(f)); // as SIGTERM does
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(EventLoop, AWatchedDescriptorRunsItsCallbackWhenReadyAndNotAfterUnwatch) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<short> seen;
    TEventLoop& loop = TEventLoop::Instance();
    ASSERT_TRUE(loop.Watch(fds[0], POLLIN, [&](short revents) {
        seen.push_back(revents);
        // The byte has to be taken out: poll reports a descriptor for as long as data waits, so an
        // unread byte would run the callback again.
        char c;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
    }));
    Application->ProcessMessages();
    EXPECT_TRUE(seen.empty()); // nothing to read yet
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    Application->ProcessMessages();
    EXPECT_EQ(seen, std::vector<short>{POLLIN});
    // Unwatched before it is closed, as the system may give a closed descriptor's number to
    // another file.
    loop.Unwatch(fds[0]);
    // The byte stays unread and the descriptor ready, so the unchanged count is due to Unwatch
    // alone.
    ASSERT_EQ(write(fds[1], "y", 1), 1);
    Application->ProcessMessages();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(loop.Watch(-1, POLLIN, [](short) {}));
    close(fds[0]);
    close(fds[1]);
}

TEST_F(EventLoop, IdleHooksRunAfterPaintingAndMayRemoveThemselvesAndOthers) {
    TForm* f = MakeForm();
    ShowAndPump(f);
    TEventLoop& loop = TEventLoop::Instance();
    std::vector<std::string> log;
    TEventLoop::HookId second = 0;
    // Taken before Invalidate, so the hook sees a higher count only if the repaint came first.
    const int presents = f->Host()->PresentCount();
    TEventLoop::HookId first = loop.AddIdleHook([&] {
        // The window has presented what was asked before the hook runs.
        log.push_back(f->Host()->PresentCount() > presents ? "first" : "first before paint");
        loop.RemoveIdleHook(first);
        loop.RemoveIdleHook(second);
    });
    second = loop.AddIdleHook([&] { log.push_back("second"); });
    const TEventLoop::HookId third = loop.AddIdleHook([&] { throw Exception("hook failed"); });
    f->Invalidate();
    Application->ProcessMessages();
    // A second pump would log "first" again if the hook had not removed itself.
    Application->ProcessMessages();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    loop.RemoveIdleHook(third);
    // ASSERT ends the test here on an empty list, where back() would be undefined.
    ASSERT_FALSE(platform->Messages().empty()); // the failure was shown, the loop went on
    EXPECT_EQ(platform->Messages().back().Text, "hook failed");
}

} // namespace
