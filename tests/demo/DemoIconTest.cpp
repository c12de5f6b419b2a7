// The program's icon: MAINICON, drawn at build time, loaded after the demo window's first
// frame and given to the window in every size, once.
#include "Unit2.h"
#include "kt/forms/Resources.h"
#include "support/HeadlessApp.h"

#include <vector>

using namespace kt;

namespace {

class DemoIcon : public testing_support::HeadlessAppTest {
protected:
    void TearDown() override {
        HeadlessAppTest::TearDown();
        Form2 = nullptr;
        Application->Icon().Clear();
    }
};

TEST_F(DemoIcon, TheWindowGetsEverySizeOfTheProgramsIconOnceAfterItsFirstFrame) {
    ASSERT_TRUE(FindResource("MAINICON"));
    Application->Icon().Clear();
    Application->Initialize(); // the platform is set: only the icon is taken
    Application->CreateForm(Form2);
    const HeadlessPlatform::Window* w = platform->Find(Window(Form2));
    ASSERT_NE(w, nullptr);
    // The first frame does not wait for the icon.
    EXPECT_TRUE(w->Icon.empty());
    EXPECT_EQ(w->IconSetCount, 0);
    ShowAndPump(Form2);
    ASSERT_GE(w->PresentCount, 1);
    std::vector<int> sizes;
    for (const auto& image : w->Icon) {
        EXPECT_EQ(image.Width, image.Height);
        sizes.push_back(image.Width);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64}));
    for (size_t i = 0; i < w->Icon.size(); ++i)
        EXPECT_EQ(w->Icon[i].Pixels, Application->Icon().Images()[i].Pixels);

    // A switch standing in a clear square: clear corners, an opaque shaft in the middle.
    for (const auto& image : w->Icon) {
        const int s = image.Width;
        EXPECT_EQ(image.Pixels[0] >> 24, 0u) << s;
        EXPECT_EQ(image.Pixels[size_t(s) * size_t(s) - 1] >> 24, 0u) << s;
        EXPECT_EQ(image.Pixels[size_t(s / 2) * size_t(s) + size_t(s / 2)] >> 24, 255u) << s;
    }

    // Painting again does not touch the icon again.
    Form2->Invalidate();
    Application->ProcessMessages();
    EXPECT_EQ(w->IconSetCount, 1);
}

} // namespace
