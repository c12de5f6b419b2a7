/*
 * Keeps repeating timers by id and runs those that are due. Fire first collects the due ids, then
 * looks each up again, so callbacks can add or remove timers during the pass.
 */
#include "kt/controls/TimerQueue.h"

#include <algorithm>
#include <vector>

namespace kt {

TTimerQueue::TimerId TTimerQueue::Add(TimePoint now, std::chrono::milliseconds interval,
                                      Callback callback) {
    interval = std::max(interval, std::chrono::milliseconds(1));
    const TimerId id = m_nextId++;
    m_timers.emplace(id, Timer{now + interval, interval, std::move(callback)});
    return id;
}

void TTimerQueue::Remove(TimerId id) {
    m_timers.erase(id);
}

TimePoint TTimerQueue::NextDue() const {
    TimePoint due = kNoDeadline;
    for (const auto& [id, timer] : m_timers)
        due = std::min(due, timer.Due);
    return due;
}

void TTimerQueue::Fire(TimePoint now, const std::function<void(const std::exception&)>& onError) {
    std::vector<std::pair<TimePoint, TimerId>> due;
    for (const auto& [id, timer] : m_timers)
        if (timer.Due <= now)
            due.emplace_back(timer.Due, id);
    // Pairs compare by time and then by id, so timers due together run in the order they were
    // added.
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            continue; // an earlier callback stopped it
        // Set before the callback, which may erase this entry. A 100 ms timer due at 1000 but
        // fired at 1350 is next due at 1450.
        it->second.Due = now + it->second.Interval;
        // A copy: the callback may remove its own timer.
        Callback run = it->second.Run;
        try {
            run();
        } catch (const std::exception& e) {
            onError(e);
        }
    }
}

} // namespace kt
