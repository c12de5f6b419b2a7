#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace kt;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

} // namespace

TEST(PlatformSelect, HeadlessWhenAsked) {
    ScopedEnv env("KT_PLATFORM", "headless");
    EXPECT_STREQ(Platform::Select()->Name(), "headless");
}

TEST(PlatformSelect, NoDisplayGivesOneClearMessage) {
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
