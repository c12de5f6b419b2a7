/*
 * Lets the application run on a platform driven by a host, by registering a factory for it and
 * then opening the application.
 */
#include "kt/forms/GuestApplication.h"

#include "kt/controls/EventLoop.h"
#include "kt/forms/Application.h"

namespace kt {

void InstallGuestPlatform(GuestHost& host, int pixelsPerInch) {
    Platform::Install([&host, pixelsPerInch]() -> std::unique_ptr<Platform> {
        return std::make_unique<GuestPlatform>(
            host,
            [] {
                // Due times are asked for after the pending work has run, since that work may set
                // or kill timers.
                TEventLoop& loop = TEventLoop::Instance();
                loop.ProcessMessages();
                return loop.NextDue();
            },
            pixelsPerInch);
    });
}

GuestPlatform* StartGuestApplication(GuestHost& host, int pixelsPerInch) {
    if (!Application->GetPlatform()) {
        InstallGuestPlatform(host, pixelsPerInch);
        Application->Initialize();
    }
    return dynamic_cast<GuestPlatform*>(Application->GetPlatform());
}

} // namespace kt
