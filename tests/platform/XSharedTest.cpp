/*
 * Checks two parsers of desktop settings on data built in memory, with no X server: the lookup of
 * one name in a resource database text, and the reading of integers from an XSETTINGS blob, from
 * which the caret's blink times are then derived.
 */
#include "kt/platform/xshared/XResources.h"
#include "kt/platform/xshared/XSettingsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace kt;

// An exact name wins even when a loose one stands before it: *dpi with 192 loses to Xft.dpi with
// 96. Blanks around the value and a carriage return are dropped. A line starting with an
// exclamation mark or lacking a colon gives no value.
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
    std::vector<uint8_t> b = {0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto name = [&](uint8_t type, const std::string& n) {
        b.push_back(type);
        b.push_back(0);
        b.push_back(uint8_t(n.size()));
        b.push_back(0);
        b.insert(b.end(), n.begin(), n.end());
        // Pads the name to a multiple of four: 19 characters get 1 zero byte, 13 get 3. The outer
        // remainder keeps a name that already fits from getting 4.
        b.resize(b.size() + (4 - n.size() % 4) % 4);
        u32(0); // serial of the last change
    };
    name(0, "Net/CursorBlinkTime");
    u32(1000);
    name(1, "Net/ThemeName");
    u32(7);
    b.insert(b.end(), {'A', 'd', 'w', 'a', 'i', 't', 'a', 0});
    name(0, "Gtk/CursorBlinkTimeout");
    u32(uint32_t(-1));
    // Cuts into the last integer, so its name is complete but its value is not.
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
    // The phase is half of the 1000 ms cycle, and the timeout of -1 becomes 0.
    EXPECT_EQ(blink.PhaseMs, 500);
    EXPECT_EQ(blink.TimeoutMs, 0);
    // A cut blob keeps what came whole before the cut.
    EXPECT_EQ(ParseXSettingsIntegers(Blob(true)),
              (std::map<std::string, int>{{"Net/CursorBlinkTime", 1000}}));
    EXPECT_TRUE(ParseXSettingsIntegers({}).empty());
}
