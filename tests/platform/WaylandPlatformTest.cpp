// What of the Wayland platform needs no compositor: the scale it draws at, Select() where
// WAYLAND_DISPLAY names a compositor that does not answer, libwayland-client loaded only then,
// and the reading of cursor files.
#include "kt/platform/Platform.h"
#include "kt/platform/wayland/OutputScale.h"
#include "kt/platform/wayland/XcursorFile.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <array>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <vector>

using namespace kt;
using testing_support::ScopedEnv;

TEST(WaylandOutputScale, DeviceSizeOverLogicalSize) {
    struct Case {
        int ModeW, ModeH, LogicalW, LogicalH, IntegerScale;
        double Expected;
    };
    const Case cases[] = {
        {1200, 900, 800, 600, 2, 1.5},    // 150 %: wl_output says 2, xdg-output tells the truth
        {1920, 1080, 1536, 864, 2, 1.25}, // 125 %
        {800, 600, 800, 600, 1, 1},       {1600, 1000, 800, 500, 2, 2},
        {900, 1200, 600, 800, 2, 1.5},  // turned: the logical size across the mode
        {1200, 900, 600, 800, 2, 1.5},  // turned the other way
        {800, 600, 533, 400, 2, 1.5},   // a logical size rounded by the compositor
        {1200, 900, 0, 0, 2, 2},        // no xdg-output: wl_output's integer scale
        {1200, 900, 0, 0, 0, 1},        // nothing believable at all
        {1200, 900, 12000, 9000, 3, 3}, // 0.1: no output is that, the integer scale is kept
        {0, 0, 800, 600, 1, 1},         // no mode yet
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(
            OutputDeviceScale(c.ModeW, c.ModeH, c.LogicalW, c.LogicalH, c.IntegerScale), c.Expected)
            << c.ModeW << "x" << c.ModeH << " shown as " << c.LogicalW << "x" << c.LogicalH;
}

TEST(WaylandOutputScale, BuffersFillWholeLogicalPixels) {
    struct Case {
        int Device;
        double Scale;
        int Expected;
    };
    const Case cases[] = {
        {338, 1.5, 339},  {609, 1.5, 609}, {337, 1.5, 339}, // whole at 1.5: multiples of 3
        {337, 1.25, 340},                                   // of 5 at 1.25
        {101, 2, 102},    {100, 2, 100},   {77, 1, 77},
        {100, 1.55, 100}, // the next whole one, 124, is too far: as it is
        {0, 1.5, 0},      {10, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeLogicalPixels(c.Device, c.Scale, 4), c.Expected)
            << c.Device << " at " << c.Scale;
}

TEST(WaylandSelect, NamedCompositorThatDoesNotAnswerGivesOneLine) {
    ScopedEnv platform("KT_PLATFORM", nullptr), display("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", "kt-no-such-compositor");
    try {
        Platform::Select();
        FAIL() << "expected ENoDisplay";
    } catch (const ENoDisplay& e) {
        EXPECT_EQ(e.Message(),
                  "no display: cannot connect to the Wayland compositor \"kt-no-such-compositor\": "
                  "set WAYLAND_DISPLAY or DISPLAY, or run with KT_PLATFORM=headless");
    }
}

TEST(WaylandSelect, AskedForByName) {
    ScopedEnv platform("KT_PLATFORM", "wayland"),
        wayland("WAYLAND_DISPLAY", "kt-no-such-compositor");
    EXPECT_THROW(Platform::Select(), ENoDisplay);
}

namespace {
bool WaylandClientLoaded() {
    return dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD) != nullptr;
}
// Before any test has run: what the program's start mapped.
const bool kWaylandClientLoadedAtStart = WaylandClientLoaded();
} // namespace

// A program on X11 or headless maps neither libwayland-client nor the libffi it brings.
TEST(WaylandSelect, LibraryLoadedOnlyWhenTheWaylandPlatformIsTried) {
    EXPECT_FALSE(kWaylandClientLoadedAtStart);
    if (!WaylandClientLoaded()) { // no earlier test of this process tried Wayland
        ScopedEnv platform("KT_PLATFORM", "headless"),
            wayland("WAYLAND_DISPLAY", "kt-no-such-compositor");
        Platform::Select();
        EXPECT_FALSE(WaylandClientLoaded());
    }
    ScopedEnv platform("KT_PLATFORM", "wayland"),
        wayland("WAYLAND_DISPLAY", "kt-no-such-compositor");
    EXPECT_THROW(Platform::Select(), ENoDisplay);
    EXPECT_TRUE(WaylandClientLoaded());
}

namespace {

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// An Xcursor file with one image per (nominal size, width x height), pixels numbered.
std::string CursorFile(const std::vector<std::array<uint32_t, 3>>& images) {
    std::string out;
    PutU32(out, 0x72756358); // "Xcur"
    PutU32(out, 16);
    PutU32(out, 0x10000);
    PutU32(out, uint32_t(images.size()));
    uint32_t position = 16 + 12 * uint32_t(images.size());
    for (const auto& [nominal, w, h] : images) {
        PutU32(out, 0xfffd0002);
        PutU32(out, nominal);
        PutU32(out, position);
        position += 36 + 4 * w * h;
    }
    for (const auto& [nominal, w, h] : images) {
        for (uint32_t v : {36u, 0xfffd0002u, nominal, 1u, w, h, 1u, 2u, 0u})
            PutU32(out, v);
        for (uint32_t i = 0; i < w * h; ++i)
            PutU32(out, nominal * 1000 + i);
    }
    return out;
}

} // namespace

TEST(WaylandXcursor, TheImageOfTheNearestSize) {
    const std::string file = CursorFile({{24, 3, 2}, {32, 4, 4}, {48, 2, 2}});
    for (const auto& [wanted, nominal, width] :
         {std::array{24, 24, 3}, std::array{30, 32, 4}, std::array{48, 48, 2},
          std::array{96, 48, 2}, std::array{1, 24, 3}}) {
        const std::optional<XcursorImage> image = ReadXcursor(file, wanted);
        ASSERT_TRUE(image) << wanted;
        EXPECT_EQ(image->Width, width) << wanted;
        EXPECT_EQ(image->HotX, 1);
        EXPECT_EQ(image->HotY, 2);
        ASSERT_EQ(image->Pixels.size(), size_t(image->Width * image->Height));
        EXPECT_EQ(image->Pixels.front(), uint32_t(nominal * 1000));
        EXPECT_EQ(image->Pixels.back(), uint32_t(nominal * 1000 + image->Pixels.size() - 1));
    }
}

TEST(WaylandXcursor, DamagedFilesGiveNothing) {
    const std::string good = CursorFile({{24, 3, 2}});
    std::string badMagic = good;
    badMagic[0] = 'Y';
    std::string huge = CursorFile({{24, 3, 2}});
    huge.replace(16 + 12 + 16, 4, std::string("\xff\xff\x00\x00", 4)); // 65535 wide
    std::string tooManyEntries = good;
    tooManyEntries.replace(12, 4, std::string("\xff\xff\xff\x7f", 4));
    std::string hotOutside = good;
    hotOutside.replace(16 + 12 + 24, 4, std::string("\x09\x00\x00\x00", 4));
    for (const std::string& bytes :
         {std::string(), std::string("Xcur"), badMagic, good.substr(0, good.size() - 1),
          good.substr(0, 30), huge, hotOutside})
        EXPECT_FALSE(ReadXcursor(bytes, 24)) << bytes.size() << " bytes";
    // A table longer than the file ends where the file does: the entries read still count.
    EXPECT_TRUE(ReadXcursor(tooManyEntries, 24));
}
