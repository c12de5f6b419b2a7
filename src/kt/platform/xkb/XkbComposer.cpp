/*
 * Runs key symbols through one xkbcommon compose state and tells the caller whether a key still
 * types its own text. The state carries a sequence from one Feed to the next, so keys must arrive
 * in the order typed; a finished or cancelled sequence resets it for the next key. Without a table
 * there is no state, and every Feed returns Pass.
 */
#include "kt/platform/xkb/XkbComposer.h"

#include "kt/platform/xkb/XkbApi.h"

#include <algorithm>
#include <cstdlib>

namespace kt {

namespace {

const char* ComposeLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "C";
}

} // namespace

std::unique_ptr<XkbComposer> XkbComposer::FromLocale(xkb_context* context) {
    // A locale without a table is no error worth a line on stderr.
    const xkb_log_level level = xkb_context_get_log_level(context);
    // The context is the caller's, so its log level is put back after the lookup.
    xkb_context_set_log_level(context, XKB_LOG_LEVEL_CRITICAL);
    xkb_compose_table* table =
        xkb_compose_table_new_from_locale(context, ComposeLocale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    xkb_context_set_log_level(context, level);
    return std::make_unique<XkbComposer>(table);
}

XkbComposer::XkbComposer(xkb_compose_table* table) : m_table(table) {
    if (m_table)
        m_state = xkb_compose_state_new(m_table, XKB_COMPOSE_STATE_NO_FLAGS);
}

XkbComposer::~XkbComposer() {
    xkb_compose_state_unref(m_state);
    xkb_compose_table_unref(m_table);
}

XkbComposer::Result XkbComposer::Feed(xkb_keysym_t keysym, std::string& text) {
    // xkbcommon ignores modifier keysyms, so pressing Shift in mid-sequence does not cancel it.
    if (!m_state || xkb_compose_state_feed(m_state, keysym) == XKB_COMPOSE_FEED_IGNORED)
        return Result::Pass;
    switch (xkb_compose_state_get_status(m_state)) {
    case XKB_COMPOSE_NOTHING:
        return Result::Pass;
    case XKB_COMPOSE_COMPOSING:
        return Result::Taken;
    case XKB_COMPOSE_COMPOSED: {
        char buffer[64];
        int size = xkb_compose_state_get_utf8(m_state, buffer, sizeof buffer);
        // xkb_keysym_to_utf8 counts the terminating NUL, hence the - 1; its 0 or -1 on failure
        // becomes negative and is clamped to empty text.
        if (size <= 0) // a sequence that gives only a keysym
            size =
                xkb_keysym_to_utf8(xkb_compose_state_get_one_sym(m_state), buffer, sizeof buffer) -
                1;
        text.assign(buffer, size_t(std::clamp(size, 0, int(sizeof buffer) - 1)));
        xkb_compose_state_reset(m_state);
        return Result::Composed;
    }
    case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(m_state);
        return Result::Taken;
    }
    return Result::Pass;
}

void XkbComposer::Reset() {
    if (m_state)
        xkb_compose_state_reset(m_state);
}

} // namespace kt
