#include "kt/platform/xshared/XSettingsData.h"

#include <algorithm>
#include <optional>

namespace kt {

namespace {

// Reads the settings blob in the byte order it declares; every read is bounds-checked, the
// daemon is another process.
class Blob {
public:
    Blob(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    bool Ok() const { return m_ok; }
    void SetBigEndian(bool value) { m_big = value; }
    uint32_t Read(size_t bytes) {
        if (!m_ok || m_size - m_pos < bytes) {
            m_ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const uint32_t b = m_data[m_pos + i];
            v |= m_big ? b << (8 * (bytes - 1 - i)) : b << (8 * i);
        }
        m_pos += bytes;
        return v;
    }
    std::string ReadString(size_t length) {
        if (!m_ok || m_size - m_pos < length) {
            m_ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return s;
    }
    void Skip(size_t bytes) { ReadString(bytes); }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_big = false;
    bool m_ok = true;
};

size_t Pad4(size_t n) {
    return (n + 3) & ~size_t(3);
}

} // namespace

std::map<std::string, int> ParseXSettingsIntegers(std::span<const uint8_t> data) {
    std::map<std::string, int> out;
    Blob b(data.data(), data.size());
    b.SetBigEndian(b.Read(1) == 1);
    b.Skip(3);
    b.Read(4); // serial
    const uint32_t count = b.Read(4);
    for (uint32_t i = 0; i < count && b.Ok(); ++i) {
        const uint32_t type = b.Read(1);
        b.Skip(1);
        const uint32_t nameLength = b.Read(2);
        std::string name = b.ReadString(nameLength);
        b.Skip(Pad4(nameLength) - nameLength);
        b.Read(4); // last change
        switch (type) {
        case 0: // integer
            if (int32_t v = int32_t(b.Read(4)); b.Ok())
                out[name] = v;
            break;
        case 1: { // string
            const uint32_t length = b.Read(4);
            b.Skip(Pad4(length));
            break;
        }
        case 2: // colour
            b.Skip(8);
            break;
        default:
            return out; // a type we cannot step over
        }
    }
    return out;
}

CaretBlinkSettings CaretBlinkFromXSettings(const std::map<std::string, int>& settings) {
    auto get = [&](const char* name) {
        auto it = settings.find(name);
        return it == settings.end() ? std::optional<int>() : it->second;
    };
    CaretBlinkSettings blink;
    // A full cycle in milliseconds, the timeout in seconds. A cycle of 0 is a caret that does
    // not blink; values GTK would refuse (a cycle under 100 ms, a timeout under 1 s) keep the
    // defaults, for a caret flashing at 20 frames a second for ever is no setting anyone meant.
    if (auto cycle = get("Net/CursorBlinkTime")) {
        if (*cycle == 0)
            blink.PhaseMs = 0;
        else if (*cycle >= 100)
            blink.PhaseMs = std::min(*cycle / 2, 10000);
    }
    if (auto timeout = get("Gtk/CursorBlinkTimeout"); timeout && *timeout >= 1)
        blink.TimeoutMs = std::min(*timeout, 3600) * 1000;
    if (auto on = get("Net/CursorBlink"); on && *on == 0)
        blink.PhaseMs = 0;
    return blink;
}

} // namespace kt
