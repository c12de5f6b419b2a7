#include "kt/controls/EventLoop.h"

#include "kt/controls/WindowSystem.h"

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
    Guarded([&] { TWindowSystem::Instance().HandleEvent(event); });
}

void TEventLoop::FireTimers() {
    if (m_timers.Empty())
        return;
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
        if (done())
            break;
        Paint();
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
    Paint();
}

} // namespace kt
