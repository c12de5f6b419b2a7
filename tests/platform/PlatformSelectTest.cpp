/*
 * Checks which platform Platform::Select returns or which exception it throws, with the
 * environment variables set through ScopedEnv as its input.
 */
#include "kt/platform/Platform.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

using namespace kt;
using testing_support::ScopedEnv;

TEST(PlatformSelect, HeadlessWhenAsked) {
    ScopedEnv env("KT_PLATFORM", "headless");
    EXPECT_STREQ(Platform::Select()->Name(), "headless");
}

TEST(PlatformSelect, NoDisplayGivesOneClearMessage) {
    // Both display variables are cleared too, or a desktop running the test could give Select a
    // display.
    ScopedEnv env("KT_PLATFORM", nullptr), display("DISPLAY", nullptr),
        wayland("WAYLAND_DISPLAY", nullptr);
    try {
        Platform::Select();
        FAIL() << "expected ENoDisplay";
    } catch (const ENoDisplay& e) {
        EXPECT_EQ(e.Message(), "no display: set DISPLAY or run with KT_PLATFORM=headless");
    }
}

TEST(PlatformSelect, UnknownPlatformNameIsRefused) {
    ScopedEnv env("KT_PLATFORM", "gdi");
    EXPECT_THROW(Platform::Select(), Exception);
}
