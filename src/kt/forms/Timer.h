#pragma once
// TTimer: raises OnTimer every Interval milliseconds from the event loop while Enabled, an
// Interval above 0 and a handler are all given. It starts once its form is read, never while
// loading, and its period counts from each change of Interval or Enabled.
#include "kt/Export.h"
#include "kt/classes/Component.h"
#include "kt/classes/NotifyEvent.h"

#include <cstdint>

namespace kt {

class KT_API TTimer : public TComponent {
    KT_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    uint32_t Interval() const { return m_interval; }
    void SetInterval(uint32_t value);
    const TNotifyEvent& OnTimer() const { return m_onTimer; }
    void SetOnTimer(const TNotifyEvent& value);
    // Whether the loop runs a timer for it now.
    bool Running() const { return m_timer != 0; }

    void Loaded() override;

protected:
    // Raises OnTimer.
    virtual void Timer();

private:
    void UpdateTimer();

    bool m_enabled = true;
    uint32_t m_interval = 1000;
    TNotifyEvent m_onTimer;
    uint64_t m_timer = 0; // the loop's id; 0 when not running
};

} // namespace kt
