/*
 * Raises OnTimer from a timer of the event loop. The setters and Loaded go through UpdateTimer,
 * the one place that starts a loop timer; m_timer holds its id.
 */
#include "kt/forms/Timer.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/controls/EventLoop.h"

namespace kt {

const TClassInfo& TTimer::StaticClass() {
    using C = TTimer;
    static const auto info =
        TClassBuilder<C>("TTimer")
            .Boolean("Enabled", &C::Enabled, &C::SetEnabled, true)
            .Integer(
                "Interval", [](const C& c) { return int64_t(c.Interval()); },
                [](C& c, int64_t v) {
                    // Checked while still 64 bits wide: 4294967296 cut to uint32_t would become 0
                    // and silently stop the timer.
                    if (v < 0 || v > UINT32_MAX)
                        throw EPropertyError("Invalid property value: Interval must be 0 to " +
                                             std::to_string(UINT32_MAX));
                    c.SetInterval(uint32_t(v));
                },
                1000)
            .Event("OnTimer", &C::OnTimer, &C::SetOnTimer)
            .Build();
    return *info;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

// The loop's callback captures `this`, so it must not outlive the object.
TTimer::~TTimer() {
    if (m_timer)
        TEventLoop::Instance().KillTimer(m_timer);
}

void TTimer::SetEnabled(bool value) {
    if (value == m_enabled)
        return;
    m_enabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t value) {
    if (value == m_interval)
        return;
    m_interval = value;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& value) {
    m_onTimer = value;
    UpdateTimer();
}

void TTimer::Loaded() {
    // The base goes first, as UpdateTimer starts nothing while csLoading is set.
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    TEventLoop& loop = TEventLoop::Instance();
    // Killing the old timer first means there are never two, and the period restarts: an Interval
    // set to 500 when 700 of 1000 ms have passed fires 500 ms later.
    if (m_timer) {
        loop.KillTimer(m_timer);
        m_timer = 0;
    }
    if (!m_enabled || m_interval == 0 || !m_onTimer.Assigned() ||
        ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning))
        return;
    m_timer = loop.SetTimer(std::chrono::milliseconds(m_interval), [this] { Timer(); });
}

void TTimer::Timer() {
    m_onTimer(this);
}

} // namespace kt
