#pragma once
// The one event loop of the process, on which the application's loop, modal loops (a popup
// menu), timers, the caret and hints all stand. It sleeps until input or the next due timer.
//
//   loop.RunUntil([&] { return closed; });   // a modal loop
//   loop.ProcessMessages();                   // pump once, never waits
//
// An exception that escapes the handling of an event, a timer or painting goes to the error
// handler (the application shows it in a message box) and the loop goes on; without a handler
// it propagates to the caller.
#include "kt/Export.h"
#include "kt/controls/TimerQueue.h"

#include <cstdint>
#include <functional>
#include <map>

namespace kt {

class KT_API TEventLoop {
public:
    using TimerId = TTimerQueue::TimerId;
    using ErrorHandler = std::function<void(const std::exception&)>;

    static TEventLoop& Instance();

    // A repeating timer on the platform's clock; `callback` runs from the loop.
    TimerId SetTimer(std::chrono::milliseconds interval, TTimerQueue::Callback callback);
    void KillTimer(TimerId id);
    bool TimerActive(TimerId id) const { return m_timers.Contains(id); }
    // The platform's clock (the system's steady clock before a platform is installed).
    TimePoint Now() const;
    // When the loop wakes next without input: the earliest due timer, or kNoDeadline.
    TimePoint NextDue() const { return m_timers.NextDue(); }

    // Handles the waiting events and the due timers, then paints; returns without waiting.
    void ProcessMessages();
    // Handles events and timers until `done` answers true, sleeping while there is nothing to
    // do. Returns early when the platform has no more events to give (the headless platform
    // when its queue runs dry).
    void RunUntil(const std::function<bool()>& done);

    // Ends every running RunUntil, modal loops inside the main one too: the program is ending.
    // Until ResetQuit, RunUntil returns at once.
    void Quit();
    bool Quitting() const { return m_quit; }
    void ResetQuit() { m_quit = false; }

    void SetErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

    // A descriptor that the loop sleeps on too: `callback` runs from the loop with poll()'s
    // revents when it is ready. Watching it again changes its events and callback. Answers
    // false when the platform cannot watch descriptors (or none is installed).
    using WatchCallback = std::function<void(short revents)>;
    bool Watch(int fd, short events, WatchCallback callback);
    void Unwatch(int fd);

    // Runs `hook` each time the loop has handled what was waiting and painted, before it
    // sleeps: after the first frame, the first time. Hooks may add and remove hooks.
    using HookId = uint64_t;
    HookId AddIdleHook(std::function<void()> hook);
    void RemoveIdleHook(HookId id);

private:
    TEventLoop() = default;
    void Dispatch(const PlatformEvent& event);
    void FireTimers();
    void Paint();
    void RunIdleHooks();
    template <class F> void Guarded(F&& f);

    TTimerQueue m_timers;
    ErrorHandler m_onError;
    bool m_quit = false;
    std::map<int, WatchCallback> m_watches;
    std::map<HookId, std::function<void()>> m_idleHooks;
    HookId m_nextHook = 1;
};

} // namespace kt
