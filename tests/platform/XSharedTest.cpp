/*
 * Checks how text and bytes that X clients share become values the toolkit can use. One test looks
 * up a resource in database text; the others take a binary XSETTINGS blob through
 * ParseXSettingsIntegers to a map of integers, and that map through CaretBlinkFromXSettings to
 * caret timings. Blob() builds the binary input by hand, whole or cut short, so no X server is
 * needed.
 */
#include "kt/platform/xshared/XResources.h"
#include "kt/platform/xshared/XSettingsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace kt;

// An exact name wins even when a loose binding stands before it: "*dpi: 192" followed by "Xft.dpi:
// 96" gives 96. The whole name has to match, so Xft.dpi.extra and Other.dpi give nothing, nor does
// a line starting with "!" or one without a colon. Blanks around the value and a trailing carriage
// return are dropped.
TEST(XResources, ExactNamesWinOverLooseBindings) {
    struct Case {
        const char* database;
        std::optional<std::string> dpi;
    } cases[] = {
        {"Xft.dpi:\t144\n", "144"},
        {"Xft.antialias:\t1\nXft.dpi:  120  \nXft.hinting:\t1\n", "120"},
        {"*dpi:\t192\nXft.dpi:\t96\n", "96"},
        {"*dpi:\t192\n", "192"},
        {"*.dpi: 168\n", "168"},
        {"Xft*dpi: 108\n", "108"},
        {"Xft.dpi.extra: 1\nOther.dpi: 2\n", std::nullopt},
        {"! Xft.dpi: 200\nXft.dpi\n", std::nullopt},
        {"", std::nullopt},
        {"Xft.dpi:\t96\r\n", "96"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XResourceValue(c.database, "Xft.dpi"), c.dpi) << c.database;
}

namespace {

// One XSETTINGS blob, little-endian: integers, one string between them.
std::vector<uint8_t> Blob(bool truncate) {
    // The header: byte order 0 for little-endian, three unused bytes, serial 1, then the count 3,
    // which must agree with the settings appended below.
    std::vector<uint8_t> b = {0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto name = [&](uint8_t type, const std::string& n) {
        b.push_back(type);
        b.push_back(0);
        // The length takes two bytes with the high one fixed at 0, so names here must stay under
        // 256 bytes.
        b.push_back(uint8_t(n.size()));
        b.push_back(0);
        b.insert(b.end(), n.begin(), n.end());
        // Pads the name to a multiple of 4: 13 characters get 3 zeros, and the outer % 4 keeps a
        // name of 16 from getting 4.
        b.resize(b.size() + (4 - n.size() % 4) % 4);
        u32(0); // serial of the last change
    };
    name(0, "Net/CursorBlinkTime");
    u32(1000);
    name(1, "Net/ThemeName");
    // The length leaves out the padding: 7 letters, then one zero to fill 8 bytes. A wrong step
    // over this string would lose the integer after it.
    u32(7);
    b.insert(b.end(), {'A', 'd', 'w', 'a', 'i', 't', 'a', 0});
    name(0, "Gtk/CursorBlinkTimeout");
    u32(uint32_t(-1));
    // Leaves two of the last integer's four bytes, so only that setting is incomplete.
    if (truncate)
        b.resize(b.size() - 2);
    return b;
}

} // namespace

TEST(XSettingsData, IntegersAroundOtherTypesAndTruncation) {
    const auto whole = ParseXSettingsIntegers(Blob(false));
    EXPECT_EQ(whole, (std::map<std::string, int>{{"Net/CursorBlinkTime", 1000},
                                                 {"Gtk/CursorBlinkTimeout", -1}}));
    const CaretBlinkSettings blink = CaretBlinkFromXSettings(whole);
    EXPECT_EQ(blink.PhaseMs, 500);
    EXPECT_EQ(blink.TimeoutMs, 10000); // a negative timeout is no timeout: the default holds
    // A cut blob keeps what came whole before the cut.
    EXPECT_EQ(ParseXSettingsIntegers(Blob(true)),
              (std::map<std::string, int>{{"Net/CursorBlinkTime", 1000}}));
    EXPECT_TRUE(ParseXSettingsIntegers({}).empty());
}

// The phase is half the blink time, so 1200 gives 600, and the timeout goes from seconds to
// milliseconds. A time of 100 is the least accepted, while 0 means a steady caret; huge values are
// capped, not refused.
TEST(XSettingsData, OutOfRangeBlinkSettingsKeepTheDefaults) {
    const CaretBlinkSettings defaults;
    const struct Case {
        std::map<std::string, int> settings;
        CaretBlinkSettings blink;
    } cases[] = {
        {{}, defaults},
        {{{"Net/CursorBlinkTime", 1200}, {"Gtk/CursorBlinkTimeout", 5}}, {600, 5000}},
        {{{"Net/CursorBlinkTime", 100}}, {50, defaults.TimeoutMs}},
        {{{"Net/CursorBlinkTime", 99}}, defaults},
        {{{"Net/CursorBlinkTime", 1}}, defaults},
        {{{"Net/CursorBlinkTime", -5}}, defaults},
        {{{"Net/CursorBlinkTime", INT32_MIN}}, defaults},
        {{{"Net/CursorBlinkTime", INT32_MAX}}, {10000, defaults.TimeoutMs}},
        {{{"Net/CursorBlinkTime", 0}}, {0, defaults.TimeoutMs}}, // does not blink
        {{{"Net/CursorBlink", 0}, {"Net/CursorBlinkTime", 1000}}, {0, defaults.TimeoutMs}},
        {{{"Net/CursorBlink", 1}, {"Net/CursorBlinkTime", 1000}}, {500, defaults.TimeoutMs}},
        {{{"Gtk/CursorBlinkTimeout", 0}}, defaults},
        {{{"Gtk/CursorBlinkTimeout", -1}}, defaults},
        {{{"Gtk/CursorBlinkTimeout", INT32_MIN}}, defaults},
        {{{"Gtk/CursorBlinkTimeout", INT32_MAX}}, {defaults.PhaseMs, 3600 * 1000}},
        // The case that flashed at 20 frames a second for ever now blinks as by default.
        {{{"Net/CursorBlinkTime", -1}, {"Gtk/CursorBlinkTimeout", -1}}, defaults},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const auto& [key, value] : c.settings)
            name += key + "=" + std::to_string(value) + " ";
        const CaretBlinkSettings blink = CaretBlinkFromXSettings(c.settings);
        EXPECT_EQ(blink.PhaseMs, c.blink.PhaseMs) << name;
        EXPECT_EQ(blink.TimeoutMs, c.blink.TimeoutMs) << name;
    }
}
