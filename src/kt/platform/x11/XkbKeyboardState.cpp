#include "kt/platform/x11/XkbKeyboardState.h"

#include "kt/platform/x11/LateApi.h"

namespace kt {

namespace {

constexpr uint16_t kEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                             XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr uint16_t kMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                               XCB_XKB_MAP_PART_MODIFIER_MAP |
                               XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS |
                               XCB_XKB_MAP_PART_KEY_BEHAVIORS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                               XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;

} // namespace

XkbKeyboardState::XkbKeyboardState(xcb_connection_t* connection) : m_connection(connection) {}

XkbKeyboardState::~XkbKeyboardState() {
    // A program that never had a key never loaded xkbcommon: nothing to free, nothing to load.
    if (!m_context)
        return;
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

xkb_context* XkbKeyboardState::Context() {
    if (!m_context)
        m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    return m_context;
}

xkb_state* XkbKeyboardState::State() {
    if (!m_setUp)
        Setup();
    if (m_stale)
        Fetch();
    return m_state;
}

void XkbKeyboardState::Setup() {
    m_setUp = true;
    if (!Context())
        return;
    if (!xkb_x11_setup_xkb_extension(
            m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &m_eventBase, nullptr)) {
        m_eventBase = 0;
        return;
    }
    m_deviceId = xkb_x11_get_core_keyboard_device_id(m_connection);
    if (m_deviceId < 0) {
        m_eventBase = 0;
        return;
    }
    // Events first, so that no change between them and the fetch goes unseen.
    xcb_xkb_select_events(m_connection, xcb_xkb_device_spec_t(m_deviceId), kEvents, 0, kEvents,
                          kMapParts, kMapParts, nullptr);
    // A held key then gives presses only, no release before each: Repeat as SDL tells it.
    const auto flags =
        xcb_xkb_per_client_flags(m_connection, xcb_xkb_device_spec_t(m_deviceId),
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0);
    xcb_discard_reply(m_connection, flags.sequence);
}

void XkbKeyboardState::Fetch() {
    m_stale = false;
    if (!m_context)
        return;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    if (m_eventBase) {
        keymap = xkb_x11_keymap_new_from_device(m_context, m_connection, m_deviceId,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (keymap)
            state = xkb_x11_state_new_from_device(keymap, m_connection, m_deviceId);
    } else if (!m_keymap) {
        keymap = xkb_keymap_new_from_names(m_context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (keymap)
            state = xkb_state_new(keymap);
    }
    if (!state) { // keep what there was
        xkb_keymap_unref(keymap);
        return;
    }
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = state;
}

bool XkbKeyboardState::HandleEvent(const xcb_generic_event_t& e) {
    const uint8_t type = e.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) // XKB's own events say more; the keymap is fetched anew
        return true;
    if (!m_eventBase || type != m_eventBase)
        return false;
    switch (e.pad0) { // the XKB event's kind
    case XCB_XKB_STATE_NOTIFY: {
        const auto& s = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(e);
        if (m_state && s.deviceID == m_deviceId)
            xkb_state_update_mask(m_state, s.baseMods, s.latchedMods, s.lockedMods,
                                  xkb_layout_index_t(s.baseGroup),
                                  xkb_layout_index_t(s.latchedGroup), s.lockedGroup);
        break;
    }
    case XCB_XKB_MAP_NOTIFY:
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        // Fetched at the next key: xdotool changes a spare key twice for every character.
        m_stale = true;
        break;
    default:
        break;
    }
    return true;
}

} // namespace kt
