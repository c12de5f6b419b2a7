/*
 * Joins the application to a toolkit: Guest opens it on first need, TimerDue runs its due work
 * through Guest, and errors and messages end up in the toolkit's Warning.
 */
#include "kt/hosted/ToolkitHost.h"

#include "kt/forms/Application.h"
#include "kt/forms/GuestApplication.h"

#include <algorithm>
#include <cstdint>

namespace kt {

ToolkitHost::ToolkitHost(std::string widgets) : m_widgets(std::move(widgets)) {}

void ToolkitHost::Warn(const std::string& what, const std::exception& e) {
    // An Exception gives its text through Message(); for other exceptions what() is used.
    const auto* ke = dynamic_cast<const Exception*>(&e);
    Warning(what + ": " + (ke ? ke->Message() : std::string(e.what())));
}

void ToolkitHost::ShowMessage(const std::string& title, const std::string& text) {
    Warning(title + ": " + text);
}

GuestPlatform* ToolkitHost::Guest() {
    GuestPlatform* guest = StartGuestApplication(*this);
    if (!guest && !m_warned) {
        // Set before the call, so that a Warning that leads back here does not warn again.
        m_warned = true;
        Warning(std::string("ktRotarySwitch: the application runs on the ") +
                Application->GetPlatform()->Name() + " platform; " + m_widgets + " stay empty");
    }
    return guest;
}

void ToolkitHost::TimerDue() {
    try {
        if (GuestPlatform* guest = Guest())
            guest->RunDue();
    } catch (const std::exception& e) {
        Warn("ktRotarySwitch", e);
    }
}

int ToolkitHost::MillisecondsUntil(TimePoint due) {
    if (due == kNoDeadline)
        return INT32_MAX;
    // A deadline 1.2 ms away gives 2; one 5 ms past gives -5, which the clamp turns into 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    return int(std::clamp<int64_t>(wait.count(), 0, INT32_MAX));
}

} // namespace kt
