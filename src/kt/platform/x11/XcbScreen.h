#pragma once
// What the platform asks of the screen and the desktop: its monitors (RandR, asked only when
// wanted), its resolution (KT_SCALE, then the X resource Xft.dpi) and the caret's blinking
// (XSETTINGS).
#include "kt/platform/Platform.h"
#include "kt/platform/x11/XcbConnection.h"

#include <optional>
#include <vector>

namespace kt {

class XcbScreen {
public:
    // Sends the request for the resources at once, to find their answer there when asked.
    explicit XcbScreen(XcbConnection& connection);
    ~XcbScreen();
    XcbScreen(const XcbScreen&) = delete;
    XcbScreen& operator=(const XcbScreen&) = delete;

    PlatformRect PrimaryBounds();
    PlatformRect DesktopBounds();
    int PixelsPerInch();
    CaretBlinkSettings CaretBlink();

private:
    std::vector<PlatformRect> Monitors(); // the primary first
    XcbConnection& m_connection;
    std::optional<xcb_get_property_cookie_t> m_resources; // RESOURCE_MANAGER, not read yet
    int m_pixelsPerInch = 0;
    std::optional<CaretBlinkSettings> m_caretBlink;
};

} // namespace kt
