#include "kt/forms/GuestApplication.h"

#include "kt/controls/EventLoop.h"
#include "kt/forms/Application.h"

namespace kt {

GuestPlatform* StartGuestApplication(GuestHost& host, int pixelsPerInch) {
    if (!Application->GetPlatform()) {
        Platform::Install([&host, pixelsPerInch]() -> std::unique_ptr<Platform> {
            return std::make_unique<GuestPlatform>(
                host,
                [] {
                    TEventLoop& loop = TEventLoop::Instance();
                    loop.ProcessMessages();
                    return loop.NextDue();
                },
                pixelsPerInch);
        });
        Application->Initialize();
    }
    return dynamic_cast<GuestPlatform*>(Application->GetPlatform());
}

} // namespace kt
