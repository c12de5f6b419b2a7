// Every real form file of the corpus through the converter, both ways; and the inputs that
// fuzzing once found troublesome, through both parsers.
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace kt;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> Files(const fs::path& dir) {
    std::vector<fs::path> files;
    if (fs::exists(dir)) {
        for (const auto& entry : fs::directory_iterator(dir))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Binary files whose wide strings come back in the other wide encoding: the text form shows
// vaWString and vaUTF8String alike as #codes, and the parser picks the shorter encoding.
const std::set<std::string> kWideEncodingDiffers = {"ssp_CustumizeIntefaceForm.dfm",
                                                    "ssp_WorkShiftRegForm.dfm"};

} // namespace

TEST(Corpus, TextToBinaryToTextToBinaryGivesIdenticalBinaries) {
    auto files = Files(fs::path(KT_CORPUS_DIR) / "text");
    ASSERT_EQ(files.size(), 22u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::string binary = ObjectTextToBinary(ReadFile(file));
        EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(binary)), binary);
    }
}

TEST(Corpus, BinaryToTextToBinaryGivesTheSameStream) {
    auto files = Files(fs::path(KT_CORPUS_DIR) / "binary");
    ASSERT_EQ(files.size(), 11u);
    for (const fs::path& file : files) {
        std::string name = file.filename().string();
        SCOPED_TRACE(name);
        std::string data = ReadFile(file);
        std::string stream(FormStreamOf(data));
        std::string text = ObjectBinaryToText(data);
        EXPECT_EQ(ObjectBinaryToText(stream), text); // the bare stream reads the same
        std::string again = ObjectTextToBinary(text);
        if (kWideEncodingDiffers.count(name)) {
            EXPECT_NE(again, stream);
            EXPECT_EQ(ObjectBinaryToText(again), text); // equal values
            EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(again)), again);
        } else {
            EXPECT_EQ(again, stream);
        }
        EXPECT_EQ(FormStreamOf(AddResourceHeader(stream, RootClassName(stream))), stream);
    }
}

TEST(FuzzRegressions, NeitherParserCrashes) {
    for (const fs::path& file : Files(KT_REGRESSION_DIR)) {
        SCOPED_TRACE(file.filename().string());
        std::string data = ReadFile(file);
        try {
            ObjectBinaryToText(ObjectTextToBinary(data));
        } catch (const Exception&) {
        }
        try {
            ObjectTextToBinary(ObjectBinaryToText(data));
        } catch (const Exception&) {
        }
    }
}
