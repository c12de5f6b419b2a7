// What of the Wayland platform needs no compositor: the scale it draws at, and Select() where
// WAYLAND_DISPLAY names a compositor that does not answer.
#include "kt/platform/Platform.h"
#include "kt/platform/wayland/OutputScale.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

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
