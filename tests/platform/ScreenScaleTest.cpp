// The screen's pixels per inch: KT_SCALE and X resource values read, bad ones refused.
#include "kt/platform/ScreenScale.h"
#include "kt/platform/headless/HeadlessPlatform.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace kt;
using testing_support::ScopedEnv;

namespace {

// One text read in both ways, as a scale and as a resolution; nullopt means that this reading
// refuses it.
struct ScaleCase {
    const char* text;
    std::optional<int> scale; // pixels per inch of KT_SCALE=text
    std::optional<int> dpi;   // of Xft.dpi: text
};

// A scale is multiplied by 96, so 1.25 gives 120, and the limits 0.5 and 8 give 48 and 768. A
// resolution is taken as it is and rounded to a whole number, with 768 still accepted and 769
// refused. No row passes both readings: 2 is too low for a resolution and 96 too high for a scale.
// The later rows hold forms that a general number parser may accept, such as a sign, a leading
// space, an exponent, hex, inf and nan, and both readings must refuse them.
const ScaleCase kScaleCases[] = {
    {"1", 96, std::nullopt}, // 1 dot per inch is no screen
    {"2", 192, std::nullopt},
    {"1.5", 144, std::nullopt},
    {"1.25", 120, std::nullopt},
    {"0.5", 48, std::nullopt},
    {"8", 768, std::nullopt},
    {"2.", 192, std::nullopt},
    {".75", 72, std::nullopt},
    {"96", std::nullopt, 96},
    {"192", std::nullopt, 192},
    {"144.5", std::nullopt, 145}, // halves away from zero
    {"768", std::nullopt, 768},
    {"0.49", std::nullopt, std::nullopt},
    {"8.01", std::nullopt, std::nullopt},
    {"769", std::nullopt, std::nullopt},
    {"0", std::nullopt, std::nullopt},
    {"-2", std::nullopt, std::nullopt},
    {"+2", std::nullopt, std::nullopt},
    {" 2", std::nullopt, std::nullopt},
    {"2 ", std::nullopt, std::nullopt},
    {"2x", std::nullopt, std::nullopt},
    {"1,5", std::nullopt, std::nullopt},
    {"2e0", std::nullopt, std::nullopt},
    {"1e400", std::nullopt, std::nullopt},
    {"inf", std::nullopt, std::nullopt},
    {"nan", std::nullopt, std::nullopt},
    {"0x2", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {".", std::nullopt, std::nullopt},
};

} // namespace

TEST(ScreenScale, ScalesAndResolutionsAreReadOrRefused) {
    for (const ScaleCase& c : kScaleCases) {
        // The quotes make the empty text and the rows with a leading or trailing space visible in
        // a failure.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(PixelsPerInchOfScale(c.text), c.scale);
        EXPECT_EQ(PixelsPerInchOfDpi(c.text), c.dpi);
    }
}

// Each value is tried twice, through ScaleOverride and through the constructor of
// HeadlessPlatform. Unset and empty both mean no override and print nothing, while a bad value
// prints its line each time it is read.
TEST(ScreenScale, KtScaleOverridesAndABadOneIsIgnoredWithOneLine) {
    struct EnvCase {
        const char* value;
        std::optional<int> ppi;
        std::string warning;
    };
    const EnvCase cases[] = {
        {nullptr, std::nullopt, ""},
        {"", std::nullopt, ""},
        {"2", 192, ""},
        {"1.5", 144, ""},
        {"abc", std::nullopt,
         "KT_SCALE=abc ignored: give a scale from 0.5 to 8, such as 1.5 or 2\n"},
        {"20", std::nullopt, "KT_SCALE=20 ignored: give a scale from 0.5 to 8, such as 1.5 or 2\n"},
    };
    for (const EnvCase& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        ScopedEnv env("KT_SCALE", c.value);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ScaleOverride(), c.ppi);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
        testing::internal::CaptureStderr();
        HeadlessPlatform platform;
        // The capture ends before PixelsPerInch is called, so the warning has to come from the
        // constructor.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
        // Without a usable override the headless screen falls back to 96.
        EXPECT_EQ(platform.PixelsPerInch(), c.ppi.value_or(96));
    }
}

// The environment gives the starting value, 3 * 96 = 288, and the setter then replaces it. Zero
// throws and must leave the 144 set before in place.
TEST(ScreenScale, HeadlessScreenTakesAResolutionFromTheTest) {
    ScopedEnv env("KT_SCALE", "3");
    HeadlessPlatform platform;
    EXPECT_EQ(platform.PixelsPerInch(), 288);
    platform.SetPixelsPerInch(144);
    EXPECT_EQ(platform.PixelsPerInch(), 144);
    EXPECT_THROW(platform.SetPixelsPerInch(0), Exception);
    EXPECT_EQ(platform.PixelsPerInch(), 144);
}
