#pragma once
// The timers of the one event loop. They live above the platforms, which only know how to
// sleep until a time: the loop asks NextDue, sleeps until then or until input, then Fire.
//
// A timer fires at most once per Fire however late the loop comes (as WM_TIMER coalesces),
// and its next time is counted from when it fired, so a busy loop never sees a burst.
#include "kt/Export.h"
#include "kt/platform/Platform.h"

#include <functional>
#include <map>

namespace kt {

class KT_API TTimerQueue {
public:
    using TimerId = uint64_t;
    using Callback = std::function<void()>;

    // Starts a repeating timer, first due `interval` after `now`. An interval below 1 ms counts
    // as 1 ms. Ids are never reused.
    TimerId Add(TimePoint now, std::chrono::milliseconds interval, Callback callback);
    // Stops a timer; unknown ids (a timer already stopped) are ignored.
    void Remove(TimerId id);
    bool Contains(TimerId id) const { return m_timers.count(id) != 0; }
    bool Empty() const { return m_timers.empty(); }

    // The earliest due time, or kNoDeadline when no timer runs.
    TimePoint NextDue() const;
    // Runs the callback of every timer due at `now`, in order of due time. A callback may add
    // or remove timers, itself included; timers added meanwhile wait for the next call.
    // An exception from a callback goes to `onError` and the other timers still run.
    void Fire(TimePoint now, const std::function<void(const std::exception&)>& onError);

private:
    struct Timer {
        TimePoint Due;
        std::chrono::milliseconds Interval;
        Callback Run;
    };
    std::map<TimerId, Timer> m_timers;
    TimerId m_nextId = 1;
};

} // namespace kt
