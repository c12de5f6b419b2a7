/*
 * Turns replies of the X server into the desktop's geometry, its resolution and the caret's
 * blinking. Resolution and caret settings are worked out once and kept, so a change made later on
 * the desktop is not noticed; the monitors are asked for anew at each call, at the cost of round
 * trips. The resources request sent by the constructor is used up either by the first
 * PixelsPerInch or by the destructor.
 */
#include "kt/platform/x11/XcbScreen.h"

#include "kt/platform/x11/LateApi.h"
#include "kt/platform/xshared/XResources.h"
#include "kt/platform/xshared/XSettingsData.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace kt {

namespace {

// Property values are asked for in 4-byte units; neither property comes near this.
constexpr uint32_t kMaxPropertyWords = 1 << 22;

} // namespace

// The resources are asked for now and read when the resolution is first wanted, before the
// first form is read; with KT_SCALE set the answer goes unread.
XcbScreen::XcbScreen(XcbConnection& connection) : m_connection(connection) {
    m_resources =
        xcb_get_property(connection.Get(), 0, connection.Screen()->root, XCB_ATOM_RESOURCE_MANAGER,
                         XCB_ATOM_STRING, 0, kMaxPropertyWords);
}

// A reply that nobody fetches would stay in xcb's memory until the connection closes. The
// connection has to outlive this object.
XcbScreen::~XcbScreen() {
    if (m_resources)
        xcb_discard_reply(m_connection.Get(), m_resources->sequence);
}

int XcbScreen::PixelsPerInch() {
    if (m_pixelsPerInch)
        return m_pixelsPerInch;
    std::string database;
    bool found = false;
    if (m_resources) {
        XcbReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection.Get(), *m_resources, nullptr));
        // A cookie's reply can be fetched once, so the cookie is dropped whatever came back;
        // otherwise the destructor would discard a spent request.
        m_resources.reset();
        if (reply && reply->format == 8) {
            const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
            // The value carries no terminating zero: its length bounds the copy, and the string
            // supplies the terminator that c_str() needs below.
            database.assign(text, size_t(xcb_get_property_value_length(reply.get())));
            found = true;
        }
    }
    // Null stands for a property that is absent or unreadable, as distinct from one that is there
    // but empty.
    m_pixelsPerInch = XPixelsPerInch(found ? database.c_str() : nullptr);
    return m_pixelsPerInch;
}

std::vector<PlatformRect> XcbScreen::Monitors() {
    xcb_connection_t* c = m_connection.Get();
    const xcb_screen_t* screen = m_connection.Screen();
    std::vector<PlatformRect> monitors;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (randr && randr->present) {
        XcbReply<xcb_randr_query_version_reply_t> version(
            xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
        // GetMonitors came with RandR 1.5: a server answering 1.4 is passed over, 1.5 or 2.0 is
        // asked.
        if (version && (version->major_version > 1 || version->minor_version >= 5)) {
            XcbReply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
                c, xcb_randr_get_monitors(c, screen->root, 1), nullptr));
            if (reply)
                for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
                     xcb_randr_monitor_info_next(&it)) {
                    const xcb_randr_monitor_info_t& m = *it.data;
                    const PlatformRect r{m.x, m.y, m.width, m.height};
                    if (m.primary)
                        monitors.insert(monitors.begin(), r);
                    else
                        monitors.push_back(r);
                }
        }
    }
    // The list is never empty, which PrimaryBounds and DesktopBounds rely on: without usable RandR
    // the whole screen counts as one monitor.
    if (monitors.empty())
        monitors.push_back({0, 0, screen->width_in_pixels, screen->height_in_pixels});
    return monitors;
}

PlatformRect XcbScreen::PrimaryBounds() {
    return Monitors().front();
}

PlatformRect XcbScreen::DesktopBounds() {
    const std::vector<PlatformRect> monitors = Monitors();
    // Starts from a real monitor, not from zero, which need not lie inside the desktop. Monitors
    // {0, 0, 1920, 1080} and {-1280, 0, 1280, 1024} give {-1280, 0, 3200, 1080}.
    int x0 = monitors[0].X, y0 = monitors[0].Y;
    int x1 = x0 + monitors[0].W, y1 = y0 + monitors[0].H;
    for (const PlatformRect& m : monitors) {
        x0 = std::min(x0, m.X);
        y0 = std::min(y0, m.Y);
        x1 = std::max(x1, m.X + m.W);
        y1 = std::max(y1, m.Y + m.H);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

CaretBlinkSettings XcbScreen::CaretBlink() {
    if (m_caretBlink)
        return *m_caretBlink;
    xcb_connection_t* c = m_connection.Get();
    // The settings manager of a screen owns a selection named after it, such as _XSETTINGS_S0 for
    // screen 0, and keeps the settings in a property of the owning window.
    const xcb_atom_t selection =
        m_connection.Atom("_XSETTINGS_S" + std::to_string(m_connection.ScreenNumber()));
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    std::map<std::string, int> settings;
    if (owner && owner->owner != XCB_NONE) {
        // The owner may be gone by now: then the request fails and nothing is read.
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, owner->owner, m_connection.Atom("_XSETTINGS_SETTINGS"),
                             XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxPropertyWords),
            &error));
        std::free(error);
        if (reply && reply->format == 8)
            settings = ParseXSettingsIntegers(
                {static_cast<const uint8_t*>(xcb_get_property_value(reply.get())),
                 size_t(xcb_get_property_value_length(reply.get()))});
    }
    // With no manager or no readable property the map is empty; that outcome is kept too.
    m_caretBlink = CaretBlinkFromXSettings(settings);
    return *m_caretBlink;
}

} // namespace kt
