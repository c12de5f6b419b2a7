// A form's icon: read from Icon.Data, shown by its window in every size, written back; and the
// application's icon on the windows of forms without one.
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kt;

namespace {

TIconImage Square(int size, uint32_t pixel) {
    TIconImage image;
    image.Width = image.Height = size;
    image.Pixels.assign(size_t(size) * size_t(size), pixel);
    return image;
}

TIcon TwoSizes(uint32_t pixel) {
    TIcon icon;
    icon.AddImage(Square(16, pixel));
    icon.AddImage(Square(32, pixel));
    return icon;
}

// A form with Caption and Icon.Data as a form file writes them, the bytes as hex lines.
std::string FormText(const std::string& iconData) {
    std::string text = "object Form1: TForm\n  Caption = 'Icons'\n  Icon.Data = {";
    static const char* digits = "0123456789ABCDEF";
    for (size_t i = 0; i < iconData.size(); ++i) {
        if (i % 32 == 0)
            text += "\n    ";
        text += digits[uint8_t(iconData[i]) >> 4];
        text += digits[uint8_t(iconData[i]) & 15];
    }
    return text + "}\nend\n";
}

class FormIcon : public testing_support::HeadlessAppTest {
protected:
    void TearDown() override {
        form.reset();
        Application->Icon().Clear();
        HeadlessAppTest::TearDown();
    }
    std::vector<int> WindowIconSizes() {
        std::vector<int> sizes;
        for (const auto& image : platform->Find(Window(form.get()))->Icon)
            sizes.push_back(image.Width * 1000 + image.Height);
        return sizes;
    }
    uint32_t WindowIconPixel() {
        return platform->Find(Window(form.get()))->Icon.at(0).Pixels.at(0);
    }

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
};

TEST_F(FormIcon, IconDataIsReadShownInEverySizeAndWrittenBackUnchanged) {
    const std::string file = TwoSizes(0xFF123456).SaveToStream();
    // As Delphi writes it, the .ico file itself; as Lazarus does, after its 32-bit length.
    std::string length;
    for (int k = 0; k < 4; ++k)
        length += char(file.size() >> (8 * k) & 0xFF);
    for (const std::string& data : {file, length + file}) {
        form = std::make_unique<TForm>(nullptr);
        ReadComponentFromStream(ObjectTextToBinary(FormText(data)), form.get());
        ASSERT_EQ(form->Icon().Images().size(), 2u);
        form->HandleNeeded();
        EXPECT_EQ(WindowIconSizes(), (std::vector<int>{16016, 32032}));
        EXPECT_EQ(WindowIconPixel(), 0xFF123456u);
        const std::string expected = FormText(file);
        const std::string iconData = expected.substr(expected.find("  Icon.Data"));
        EXPECT_NE(ObjectBinaryToText(WriteComponentToStream(form.get()))
                      .find(iconData.substr(0, iconData.find("end\n"))),
                  std::string::npos);
    }
}

TEST_F(FormIcon, AWindowWithoutIconOfItsOwnShowsTheApplicationsAndFollowsBoth) {
    Application->Icon().Assign(TwoSizes(0xFF0000FF));
    form->HandleNeeded();
    EXPECT_EQ(WindowIconPixel(), 0xFF0000FFu);
    form->Icon().AddImage(Square(48, 0xFF00FF00));
    EXPECT_EQ(WindowIconSizes(), (std::vector<int>{48048}));
    Application->Icon().Assign(TwoSizes(0xFFFF0000)); // the form keeps its own
    EXPECT_EQ(WindowIconPixel(), 0xFF00FF00u);
    form->Icon().Clear();
    EXPECT_EQ(WindowIconPixel(), 0xFFFF0000u);
    // No icon at all: the window's is taken away, and nothing is written for the form.
    Application->Icon().Clear();
    EXPECT_TRUE(WindowIconSizes().empty());
    EXPECT_EQ(ObjectBinaryToText(WriteComponentToStream(form.get())).find("Icon"),
              std::string::npos);
}

TEST_F(FormIcon, BadIconDataNamesThePropertyAndWhatIsWrong) {
    std::string file = TwoSizes(0xFF123456).SaveToStream();
    file.resize(file.size() - 100);
    try {
        ReadComponentFromStream(ObjectTextToBinary(FormText(file)), form.get());
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(),
                  "Error reading Form1.Icon.Data at offset 41: Invalid icon: image 2 of 2 (offset "
                  "1166): its "
                  "4264 bytes run past the end of the file (5330 bytes)");
    }
    EXPECT_TRUE(form->Icon().Empty());
}

} // namespace
