/*
 * Runs platform events, timers, painting and idle hooks in turn on one thread, once through in
 * ProcessMessages or repeatedly in RunUntil. Event handling, painting and hooks go through
 * Guarded, which hands a std::exception to the error handler if one is set. Watch and hook
 * callbacks are copied before they run, because they may change the maps that hold them. Nested
 * RunUntil calls share m_quit, so one Quit ends them all.
 */
#include "kt/controls/EventLoop.h"

#include "kt/controls/WindowSystem.h"

#include <vector>

namespace kt {

TEventLoop& TEventLoop::Instance() {
    static TEventLoop instance;
    return instance;
}

TimePoint TEventLoop::Now() const {
    Platform* platform = TWindowSystem::Instance().GetPlatform();
    return platform ? platform->Now() : Clock::now();
}

TEventLoop::TimerId TEventLoop::SetTimer(std::chrono::milliseconds interval,
                                         TTimerQueue::Callback callback) {
    // One thread: the loop is not asleep now and reads the new deadline before it sleeps; a
    // host's loop, sleeping for a guest platform, learns it from the platform.
    const TimerId id = m_timers.Add(Now(), interval, std::move(callback));
    if (Platform* platform = TWindowSystem::Instance().GetPlatform())
        platform->TimerStarted(m_timers.NextDue());
    return id;
}

void TEventLoop::KillTimer(TimerId id) {
    m_timers.Remove(id);
}

// Only exceptions derived from std::exception are caught; others reach the caller even when a
// handler is set.
template <class F> void TEventLoop::Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        if (!m_onError)
            throw;
        m_onError(e);
    }
}

void TEventLoop::Dispatch(const PlatformEvent& event) {
    if (event.Kind == EventKind::DescriptorReady) {
        auto it = m_watches.find(event.X);
        // An event for a descriptor that has since been unwatched finds no entry and is dropped.
        if (it == m_watches.end())
            return;
        // A copy: the callback may unwatch itself.
        WatchCallback callback = it->second;
        Guarded([&] { callback(short(event.Y)); });
        return;
    }
    Guarded([&] { TWindowSystem::Instance().HandleEvent(event); });
}

bool TEventLoop::Watch(int fd, short events, WatchCallback callback) {
    Platform* platform = TWindowSystem::Instance().GetPlatform();
    if (!platform || fd < 0 || !platform->WatchDescriptor(fd, events))
        return false;
    // Stored only once the platform has accepted the descriptor, so a refused call leaves an
    // earlier callback in place.
    m_watches[fd] = std::move(callback);
    return true;
}

void TEventLoop::Unwatch(int fd) {
    if (m_watches.erase(fd) == 0)
        return;
    if (Platform* platform = TWindowSystem::Instance().GetPlatform())
        platform->UnwatchDescriptor(fd);
}

TEventLoop::HookId TEventLoop::AddIdleHook(std::function<void()> hook) {
    const HookId id = m_nextHook++;
    m_idleHooks.emplace(id, std::move(hook));
    return id;
}

void TEventLoop::RemoveIdleHook(HookId id) {
    m_idleHooks.erase(id);
}

void TEventLoop::RunIdleHooks() {
    if (m_idleHooks.empty())
        return;
    // The round works from a list of ids, so a hook added meanwhile waits for the next round.
    std::vector<HookId> ids;
    for (const auto& entry : m_idleHooks)
        ids.push_back(entry.first);
    for (HookId id : ids) {
        auto it = m_idleHooks.find(id);
        if (it == m_idleHooks.end())
            continue; // removed by an earlier hook
        std::function<void()> hook = it->second;
        Guarded([&] { hook(); });
    }
}

void TEventLoop::FireTimers() {
    if (m_timers.Empty())
        return;
    // Fire calls this inside its catch block, so the bare throw passes on the callback's own
    // exception and ends that Fire; due timers not yet reached stay due.
    m_timers.Fire(Now(), [this](const std::exception& e) {
        if (!m_onError)
            throw;
        m_onError(e);
    });
}

void TEventLoop::Paint() {
    Guarded([] { TWindowSystem::Instance().PaintAll(); });
}

void TEventLoop::ProcessMessages() {
    Platform& platform = TWindowSystem::Instance().RequirePlatform();
    PlatformEvent event;
    while (platform.PollEvent(event))
        Dispatch(event);
    FireTimers();
    Paint();
    RunIdleHooks();
}

void TEventLoop::Quit() {
    m_quit = true;
    if (Platform* platform = TWindowSystem::Instance().GetPlatform())
        platform->Wake();
}

void TEventLoop::RunUntil(const std::function<bool()>& condition) {
    Platform& platform = TWindowSystem::Instance().RequirePlatform();
    auto done = [&] { return m_quit || condition(); };
    PlatformEvent event;
    while (!done()) {
        FireTimers();
        // Timers and idle hooks can meet the condition too, so it is tested after them, before the
        // loop may sleep.
        if (done())
            break;
        Paint();
        RunIdleHooks();
        if (done())
            break;
        const auto result = platform.WaitEvent(event, m_timers.NextDue());
        if (result == Platform::WaitResult::Dry)
            break;
        if (result == Platform::WaitResult::Event) {
            Dispatch(event);
            // Take what arrived meanwhile before painting, so a burst of input paints once.
            while (!done() && platform.PollEvent(event))
                Dispatch(event);
        }
    }
    // The loop can end straight after dispatching, so what those last events changed is painted
    // here.
    Paint();
}

} // namespace kt
