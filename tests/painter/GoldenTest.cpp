// The switch pictures compared to the pixel with reviewed PNG files in tests/fixtures, listed in
// tests/fixtures/goldens.txt. Regenerate them with scripts/regen-goldens.sh and look at each
// before committing.
#include "SwitchPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kt {
namespace {

// Sizes come first because the loop walks both bitmaps by the golden's extent. ASSERT_EQ leaves
// only this helper, so after a mismatch the caller still goes on to the next picture.
void ExpectSamePicture(TBitmap& actual, const std::string& name) {
    TBitmap golden;
    golden.LoadFromFile(std::string(KT_FIXTURES) + "/" + name);
    ASSERT_EQ(actual.Width(), golden.Width()) << name;
    ASSERT_EQ(actual.Height(), golden.Height()) << name;
    // Counts all the differing pixels but reports the first five: `differing++` runs only once
    // memcmp has found a difference, and it keeps counting after the reports stop.
    int differing = 0;
    for (int y = 0; y < golden.Height(); ++y)
        for (int x = 0; x < golden.Width(); ++x)
            if (std::memcmp(actual.ScanLine(y) + x * 3, golden.ScanLine(y) + x * 3, 3) != 0 &&
                differing++ < 5)
                ADD_FAILURE() << name << " differs at " << x << "," << y;
    EXPECT_EQ(differing, 0) << name;
}

// Request is filled in only when Gallery is false; a gallery entry keeps its defaults.
struct TGolden {
    std::string File;
    bool Gallery = false;
    TSwitchRequest Request;
};

// The list that scripts/regen-goldens.sh writes the pictures from.
std::vector<TGolden> ReadGoldens() {
    const std::string path = std::string(KT_FIXTURES) + "/goldens.txt";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<TGolden> goldens;
    std::string line;
    // The increment sits in the loop header, so skipped lines count too and errors name the true
    // line of the list.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        TGolden g;
        std::string picture, mode, rest;
        // A blank line fails the extraction, so File[0] is looked at only when a name was read.
        if (!(fields >> g.File) || g.File[0] == '#')
            continue;
        fields >> picture;
        g.Gallery = picture == "gallery";
        if (!g.Gallery) {
            // An unknown word is cleared so that the check below refuses it; the choice after this
            // would otherwise take it for Body.
            if (picture != "strip" && picture != "body")
                picture.clear();
            g.Request.Picture = picture == "strip" ? TSwitchPicture::Strip : TSwitchPicture::Body;
            fields >> mode >> g.Request.Width >> g.Request.Height;
            g.Request.Hexadecimal = mode == "hexadecimal";
            // `!fields` catches a width or height that is absent or not a number.
            if (picture.empty() || (mode != "decimal" && mode != "hexadecimal") || !fields)
                throw std::runtime_error(path + ":" + std::to_string(number) +
                                         ": expected FILE gallery or FILE strip|body "
                                         "decimal|hexadecimal WIDTH HEIGHT: " +
                                         line);
        }
        if (fields >> rest)
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": more fields than expected: " + line);
        goldens.push_back(g);
    }
    return goldens;
}

TEST(Golden, ListedPictures) {
    const std::vector<TGolden> goldens = ReadGoldens();
    // With an empty list the loop would compare nothing and still pass.
    ASSERT_FALSE(goldens.empty());
    for (const TGolden& g : goldens) {
        TBitmap picture;
        if (g.Gallery)
            RenderGallery(picture);
        else
            RenderSwitchPicture(g.Request, picture);
        ExpectSamePicture(picture, g.File);
    }
}

} // namespace
} // namespace kt
