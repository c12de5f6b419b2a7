// The switch pictures compared to the pixel with reviewed PNG files in tests/fixtures.
// Regenerate them with scripts/regen-goldens.sh and look at each before committing.
#include "SwitchPictures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kt {
namespace {

void ExpectSamePicture(TBitmap& actual, const std::string& name) {
    TBitmap golden;
    golden.LoadFromFile(std::string(KT_FIXTURES) + "/" + name);
    // The sizes must match first, because the loops below use the golden's size to index both
    // pictures.
    ASSERT_EQ(actual.Width(), golden.Width()) << name;
    ASSERT_EQ(actual.Height(), golden.Height()) << name;
    // Every differing pixel is counted but only the first five are reported, so a wholly wrong
    // picture doesn't flood the log. Pixels are compared as three bytes, which requires both
    // bitmaps to hold 24 bits per pixel.
    int differing = 0;
    for (int y = 0; y < golden.Height(); ++y)
        for (int x = 0; x < golden.Width(); ++x)
            if (std::memcmp(actual.ScanLine(y) + x * 3, golden.ScanLine(y) + x * 3, 3) != 0 &&
                differing++ < 5)
                ADD_FAILURE() << name << " differs at " << x << "," << y;
    EXPECT_EQ(differing, 0) << name;
}

TEST(Golden, Gallery) {
    TBitmap picture;
    RenderGallery(picture);
    ExpectSamePicture(picture, "gallery.png");
}

TEST(Golden, DialStrips) {
    struct Case {
        TSwitchRequest request;
        const char* file;
    };
    // The first and last requests differ only in the kind of picture; the second changes the size
    // and switches to hexadecimal.
    const Case cases[] = {
        {{40, 70, false, 0, clBtnFace, TSwitchPicture::Strip}, "strip-decimal-40x70.png"},
        {{30, 50, true, 0, clBtnFace, TSwitchPicture::Strip}, "strip-hexadecimal-30x50.png"},
        {{40, 70, false, 0, clBtnFace, TSwitchPicture::Body}, "body-40x70.png"},
    };
    for (const Case& c : cases) {
        TBitmap picture;
        RenderSwitchPicture(c.request, picture);
        ExpectSamePicture(picture, c.file);
    }
}

} // namespace
} // namespace kt
