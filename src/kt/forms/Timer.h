#pragma once
// TTimer: raises OnTimer every Interval milliseconds from the event loop while Enabled, an
// Interval above 0 and a handler are all given. It starts once its form is read, never while
// loading, and its period counts from each change of Interval or Enabled.
#include "kt/Export.h"
#include "kt/classes/Component.h"
#include "kt/classes/NotifyEvent.h"

#include <cstdint>

namespace kt {

/// Raises OnTimer every Interval milliseconds from the event loop while Enabled, an Interval
/// above 0 and a handler are all given. It starts once its form is read, never while loading,
/// and its period counts from each change of Interval, Enabled or OnTimer. On the headless
/// platform its time passes only when a test moves the clock (HeadlessPlatform::Advance).
/// Published: Enabled, Interval, OnTimer.
class KT_API TTimer : public TComponent {
    KT_CLASS(TTimer, TComponent)
public:
    /// An enabled timer of 1000 ms without a handler (so not running), owned by `owner`.
    explicit TTimer(TComponent* owner);
    /// Stops the timer.
    ~TTimer() override;

    /// Whether the timer runs (given an Interval and a handler); default true. A change starts
    /// or stops it; starting counts the period afresh.
    ///@{
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    ///@}
    /// The period in milliseconds; default 1000; 0 stops the timer. A change counts the
    /// period afresh.
    ///@{
    uint32_t Interval() const { return m_interval; }
    void SetInterval(uint32_t value);
    ///@}
    /// The handler raised each period, with the timer as sender; unassigned by default, which
    /// stops the timer. A write counts the period afresh.
    ///@{
    const TNotifyEvent& OnTimer() const { return m_onTimer; }
    void SetOnTimer(const TNotifyEvent& value);
    ///@}
    /// Whether the loop runs a timer for it now.
    bool Running() const { return m_timer != 0; }

    /// After a form stream is read: starts the timer if it should run.
    void Loaded() override;

protected:
    /// Raises OnTimer; called by the event loop each period.
    virtual void Timer();

private:
    void UpdateTimer();

    bool m_enabled = true;
    uint32_t m_interval = 1000;
    TNotifyEvent m_onTimer;
    uint64_t m_timer = 0; // the loop's id; 0 when not running
};

} // namespace kt
