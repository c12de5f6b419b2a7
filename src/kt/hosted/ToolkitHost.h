#pragma once
// The guest platform's host (GuestHost) as one widget toolkit is it: our application opened on
// the guest platform when the toolkit's widgets are first used, our timers on the toolkit's
// loop, our messages as the toolkit's warnings. A toolkit's library derives one, lives with it
// for the rest of the program, and installs it before anything else:
//
//   [[maybe_unused]] const bool g_installed = (InstallGuestPlatform(Host()), true);
#include "kt/Export.h"
#include "kt/platform/guest/GuestPlatform.h"

#include <exception>
#include <string>

namespace kt {

/// The guest platform's host as one widget toolkit is it.
class KT_API ToolkitHost : public GuestHost {
public:
    /// `widgets` names them in the one warning that they stay empty: "the Qt widgets".
    explicit ToolkitHost(std::string widgets);

    /// One line of the toolkit's own warnings (qWarning, g_warning, Fl::warning).
    virtual void Warning(const std::string& text) = 0;
    /// What our side raised, as "what: message".
    void Warn(const std::string& what, const std::exception& e);
    void ShowMessage(const std::string& title, const std::string& text) override;

    /// Our application's platform when it is the guest platform, opened on first use. Null,
    /// after one warning, when the program opened our application on a platform of its own.
    GuestPlatform* Guest();
    /// The toolkit's timer for ScheduleTimer came: runs our due work. Nothing raises out of it
    /// into the toolkit's loop; what our side raised is warned.
    void TimerDue();

    /// How long the toolkit's timer waits for `due`, in whole milliseconds rounded up (a timer
    /// that comes early finds nothing due): 0 to INT32_MAX.
    static int MillisecondsUntil(TimePoint due);

private:
    std::string m_widgets;
    bool m_warned = false;
};

} // namespace kt
