#pragma once
// Compose sequences and dead keys (Multi_key ' e gives é) through xkbcommon's compose tables.
#include <xkbcommon/xkbcommon-compose.h>

#include <memory>
#include <string>

namespace kt {

class XkbComposer {
public:
    // The table of the user's locale (LC_ALL, LC_CTYPE, LANG, as X programs look it up); a
    // locale without compose data leaves every key as it is.
    static std::unique_ptr<XkbComposer> FromLocale(xkb_context* context);
    // Takes the table over; null composes nothing.
    explicit XkbComposer(xkb_compose_table* table);
    ~XkbComposer();
    XkbComposer(const XkbComposer&) = delete;
    XkbComposer& operator=(const XkbComposer&) = delete;

    enum class Result {
        Pass,     // not part of a sequence: the key types what it types
        Taken,    // began or continued a sequence, or ended one that matched nothing
        Composed, // ended a sequence: `text` holds what it makes
    };
    Result Feed(xkb_keysym_t keysym, std::string& text);
    // Forgets a sequence begun (text input stopped, focus lost).
    void Reset();

private:
    xkb_compose_table* m_table = nullptr;
    xkb_compose_state* m_state = nullptr;
};

} // namespace kt
