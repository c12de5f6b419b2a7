// Every real form file of the corpus through the converter, both ways, and through the check;
// the files copied in text mode, cut and garbled; and the inputs that fuzzing once found
// troublesome, through both parsers.
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/StreamDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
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
        EXPECT_EQ(CheckFormStream(data).RootClass, RootClassName(stream));
    }
}

namespace {
// The bare stream of every corpus file: the binary ones without their header, the text ones
// converted.
std::vector<std::pair<std::string, std::string>> CorpusStreams() {
    std::vector<std::pair<std::string, std::string>> streams;
    for (const fs::path& file : Files(fs::path(KT_CORPUS_DIR) / "binary"))
        streams.emplace_back(file.filename().string(), std::string(FormStreamOf(ReadFile(file))));
    for (const fs::path& file : Files(fs::path(KT_CORPUS_DIR) / "text"))
        streams.emplace_back(file.filename().string(), ObjectTextToBinary(ReadFile(file)));
    return streams;
}

std::string CopiedInTextMode(std::string bytes) {
    std::replace(bytes.begin(), bytes.end(), '\r', '\n');
    return bytes;
}
} // namespace

// Each file with 0x0D bytes, copied as text (every 0x0D turned into 0x0A), fails to read with a
// message that says so, in the converter and in the check; the bytes taken back for 0x0D are
// 0x0D bytes of the original.
TEST(Corpus, AFileCopiedInTextModeIsRecognised) {
    int recognised = 0;
    for (const fs::path& file : Files(fs::path(KT_CORPUS_DIR) / "binary")) {
        SCOPED_TRACE(file.filename().string());
        const std::string data = ReadFile(file);
        if (data.find('\r') == std::string::npos)
            continue;
        const std::string copied = CopiedInTextMode(data);
        for (auto read : {+[](std::string_view d) { ObjectBinaryToText(d); },
                          +[](std::string_view d) { CheckFormStream(d); }}) {
            try {
                read(copied);
                ADD_FAILURE() << "read without error";
            } catch (const EReadError& e) {
                EXPECT_NE(e.Message().find(". The file looks copied in text mode, every CR byte "
                                           "(0x0D) turned into LF (0x0A): it holds no 0x0D byte"),
                          std::string::npos)
                    << e.Message();
            }
        }
        std::optional<TLineFeedRepair> repair = RepairLineFeeds(copied);
        ASSERT_TRUE(repair);
        for (size_t at : repair->Taken)
            EXPECT_EQ(data[at], '\r') << at;
        ++recognised;
    }
    EXPECT_EQ(recognised, 10); // all but the one binary file without a 0x0D byte
}

// Cut and garbled streams are not taken for copies in text mode: that one 0x0A taken for 0x0D
// lets such a stream read a little further happens by chance, but not twice in turn.
TEST(Corpus, CutOrGarbledStreamsAreNotTakenForTextModeCopies) {
    std::mt19937 random(7);
    for (const auto& [name, stream] : CorpusStreams()) {
        SCOPED_TRACE(name);
        for (size_t length = 0; length < stream.size(); length += 1 + stream.size() / 25)
            EXPECT_FALSE(RepairLineFeeds(stream.substr(0, length))) << length;
        for (int i = 0; i < 20; ++i) {
            std::string garbled = stream;
            size_t at = random() % garbled.size();
            char byte = char(random() % 256);
            if (garbled[at] == '\r' && byte == '\n')
                continue;
            garbled[at] = byte;
            EXPECT_FALSE(RepairLineFeeds(garbled)) << at << " " << int(uint8_t(byte));
        }
    }
    // A file with no 0x0D byte to begin with, cut: a plain read error.
    const std::string small(
        FormStreamOf(ReadFile(fs::path(KT_CORPUS_DIR) / "binary" / "ged_rs_MainForm_unit.dfm")));
    ASSERT_EQ(small.find('\r'), std::string::npos);
    for (size_t length = 5; length < small.size(); ++length)
        EXPECT_EQ(TextModeDamageNote(small.substr(0, length)), "") << length;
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

// The fuzzers' seeds, the hostile forms among them (names nested as deep as allowed, item
// properties named like the words of the text form, long values of every kind): each reads
// through the converter both ways to the same stream, or is refused with a clear error.
TEST(Corpus, FuzzSeedsConvertBothWaysToTheSameStream) {
    std::vector<fs::path> files = Files(KT_SEED_DIR);
    for (const fs::path& file : Files(fs::path(KT_SEED_DIR) / "panel"))
        files.push_back(file);
    int converted = 0;
    for (const fs::path& file : files) {
        if (fs::is_directory(file))
            continue;
        SCOPED_TRACE(file.filename().string());
        std::string data = ReadFile(file);
        std::string stream;
        try {
            stream = DetectFormFormat(data) == TFormFormat::Text ? ObjectTextToBinary(data)
                                                                 : std::string(FormStreamOf(data));
            std::string text = ObjectBinaryToText(stream);
            EXPECT_EQ(ObjectTextToBinary(text), stream);
            EXPECT_EQ(CheckFormStream(stream).StreamBytes, stream.size());
            ++converted;
        } catch (const Exception& e) {
            // What a seed holds that has no text form (an infinite float, a stream copied in
            // text mode) is named; the check still reads what is a stream.
            EXPECT_FALSE(e.Message().empty());
        }
    }
    EXPECT_GE(converted, 14);
    for (const char* name : {"hostile_item_words", "hostile_deep_nesting", "hostile_big_values"}) {
        const fs::path seed = fs::path(KT_SEED_DIR) / name;
        std::string text = ReadFile(seed.string() + ".txt");
        EXPECT_EQ(ObjectTextToBinary(text), ReadFile(seed.string() + ".bin")) << name;
    }
}
