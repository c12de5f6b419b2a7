#pragma once
// The application as a guest in another toolkit's program: its windows on surfaces that the
// host owns (platform/guest/GuestPlatform.h), its pending work run after each push of the host.
//
//   GuestPlatform* guest = StartGuestApplication(myHost);   // before any form of ours
#include "kt/Export.h"
#include "kt/platform/guest/GuestPlatform.h"

namespace kt {

// Makes Platform::Select answer with a guest platform on `host`, whose pump runs our event
// loop's pending work: a library that hosts our windows calls it before anything else, so
// that the application opens on the guest platform whoever opens it first. The host outlives
// the application's platform.
KT_API void InstallGuestPlatform(GuestHost& host, int pixelsPerInch = kBasePixelsPerInch);

// Installs a guest platform on `host` as the one Platform::Select makes, opens the application
// on it unless it runs on a platform already, and answers the application's guest platform:
// null when it runs on another platform (a program with windows of its own). The host outlives
// the application's platform. Raises what Application->Initialize raises.
KT_API GuestPlatform* StartGuestApplication(GuestHost& host,
                                            int pixelsPerInch = kBasePixelsPerInch);

} // namespace kt
