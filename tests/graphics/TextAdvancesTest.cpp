// Pen positions along a text, checked against what the canvas measures for every prefix, on a
// text of many walking strides that mixes one- to four-byte characters with malformed bytes.
#include "kt/graphics/TextAdvances.h"
#include "kt/graphics/Bitmap.h"
#include "kt/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kt {
namespace {

// Gives each test the same long text and font face. ExpectAsCanvas is the slow reference: it works
// out every answer from prefixes measured one at a time and compares TTextAdvances with that.
class TextAdvances : public testing::Test {
protected:
    void SetUp() override {
        // One pixel is enough, as the canvas only measures here.
        bitmap.SetSize(1, 1);
        bitmap.Canvas().Font().SetName("MS Sans Serif");
        bitmap.Canvas().Font().SetHeight(-11);
        face = bitmap.Canvas().FontFace();
        ASSERT_NE(face, nullptr);
        // Well-formed characters of one to four bytes, lone continuation bytes, a lead byte
        // without its continuation, sequences cut short, zero-width and wide glyphs.
        const char* pieces[] = {
            "a",  "W",        "\xC3\xA9",     "\xE2\x9C\x93", "\xF0\x9F\x98\x80",
            " ",  "\x80",     "\xC3",         "\xF0\x80\x80", "\xE2\x9C",
            "ij", "\xCC\x81", "\xE6\xBC\xA2", "\xBF\xBF",     "\xF8"};
        // A fixed seed gives the same text in every run. The index comes from the upper bits
        // because the low bits of such a generator repeat after few steps. Pieces can join, as
        // "\xC3" before "\x80" does, so character starts are taken from the decoder and not from
        // the pieces.
        unsigned seed = 7;
        while (text.size() < 1500) {
            seed = seed * 1103515245u + 12345u;
            text += pieces[(seed >> 16) % std::size(pieces)];
        }
    }

    // The first byte of every character and the text's end, as the renderer decodes it.
    std::vector<size_t> Starts(const std::string& s) const {
        // Relies on NextUtf8Char moving pos forward on malformed bytes too. The end is added as a
        // last entry, so there is one entry more than there are characters.
        std::vector<size_t> starts;
        for (size_t pos = 0; pos < s.size(); NextUtf8Char(s, pos))
            starts.push_back(pos);
        starts.push_back(s.size());
        return starts;
    }

    void ExpectAsCanvas(const TTextAdvances& advances, const std::string& s) {
        TCanvas& c = bitmap.Canvas();
        const std::vector<size_t> starts = Starts(s);
        std::vector<int64_t> xs;
        // Measures each prefix from scratch, which is slow but shares no running sum with the code
        // under test.
        for (size_t pos : starts) {
            xs.push_back(c.TextWidth(s.substr(0, pos)));
            ASSERT_EQ(advances.X(s, pos), xs.back()) << "byte " << pos;
            ASSERT_EQ(advances.CharactersBefore(s, pos), DecodeUtf8(s.substr(0, pos)).size());
        }
        EXPECT_EQ(advances.Width(), xs.back());
        EXPECT_EQ(advances.Characters(), starts.size() - 1);
        // Starts left of the text and ends right of it, so positions outside are covered: they
        // give the first character and the end.
        for (int64_t x = -2; x <= xs.back() + 2; ++x) {
            size_t under = 0, nearest = s.size();
            // The last start at or before x wins. With positions 0, 6, 6, 13, x = 6 gives the
            // third start, the one behind the zero-width character.
            for (size_t i = 0; i < starts.size(); ++i)
                if (xs[i] <= x)
                    under = starts[i];
            // Clicks went, character by character, to the first whose middle lies right of x.
            for (size_t i = 0; i + 1 < starts.size(); ++i)
                if (x < (xs[i] + xs[i + 1] + 1) / 2) {
                    // The middle is rounded up: for a character from 0 to 5 it is (0 + 5 + 1) / 2
                    // = 3, so x = 2 still goes to its start and x = 3 to the next one.
                    nearest = starts[i];
                    break;
                }
            ASSERT_EQ(advances.CharAt(s, x), under) << "x " << x;
            ASSERT_EQ(advances.Nearest(s, x), nearest) << "x " << x;
        }
    }

    TBitmap bitmap;
    TFontFace* face = nullptr;
    std::string text;
};

TEST_F(TextAdvances, CharactersStartWhereTheDecoderStartsThem) {
    const std::vector<size_t> starts = Starts(text);
    size_t last = 0;
    // Asks for every byte, including those inside a character, which must lead back to the latest
    // start.
    for (size_t pos = 0; pos < text.size(); ++pos) {
        if (std::binary_search(starts.begin(), starts.end(), pos))
            last = pos;
        ASSERT_EQ(Utf8CharStart(text, pos), last) << "byte " << pos;
    }
    EXPECT_EQ(Utf8CharStart(text, text.size()), text.size());
}

TEST_F(TextAdvances, MeasuresAsTheCanvasDoes) {
    TTextAdvances advances;
    advances.Measure(face, text);
    EXPECT_TRUE(advances.MeasuredIn(face));
    ExpectAsCanvas(advances, text);
}

TEST_F(TextAdvances, MeasuringAgainFromAChangeAgreesWithTheCanvas) {
    // The cases build on each other: each changes the text that the one before left behind. Thus
    // the byte at 501 is the "a" just inserted after the lead byte at 500, and the lead byte
    // inserted at 301 meets the continuation bytes inserted at 300.
    const struct {
        const char* name;
        size_t from;
        size_t erase;
        std::string insert;
    } cases[] = {
        {"typed at the end", text.size(), 0, "xyz"},
        {"typed at the start", 0, 0, "W"},
        {"deleted in the middle", 700, 40, ""},
        {"pasted in the middle", 900, 0, std::string(300, 'i') + "\xE2\x9C\x93"},
        {"a lone lead byte", 500, 0,
         "\xC3"
         "a"},
        {"a lone lead byte gets its continuation", 501, 1, "\xA9"},
        {"lone continuation bytes", 300, 0, "a\x80\x80"},
        {"a continuation byte gets its lead byte", 301, 0, "\xC3"},
        {"everything replaced", 0, std::string::npos, "short"},
        {"text after nothing", 0, 0, std::string(200, 'W')},
    };
    TTextAdvances advances;
    std::string s = text;
    advances.Measure(face, s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the place inside the text, and the erased length is cut to what is left, so npos
        // means everything.
        const size_t from = std::min(c.from, s.size());
        s.replace(from, std::min(c.erase, s.size() - from), c.insert);
        advances.Remeasure(s, from);
        ExpectAsCanvas(advances, s);
    }
}

TEST_F(TextAdvances, ALeadByteThatGetsItsContinuationIsMeasuredAgainWherever) {
    // Across a whole stride of places, so that one lies right before a kept walking start.
    for (size_t at = 400; at < 480; ++at) {
        std::string s = text;
        s.insert(at, "\xC3"
                     "a");
        TTextAdvances advances;
        advances.Measure(face, s);
        s[at + 1] = '\xA9';
        // The change is reported at the second byte, yet it joins the lead byte before it into one
        // character. Remeasure therefore has to go back before the given place, and a fresh
        // measurement shows whether it did.
        advances.Remeasure(s, at + 1);
        TTextAdvances fresh;
        fresh.Measure(face, s);
        ASSERT_EQ(advances.Width(), fresh.Width()) << "at " << at;
        ASSERT_EQ(advances.Characters(), fresh.Characters()) << "at " << at;
        for (size_t pos : Starts(s))
            ASSERT_EQ(advances.X(s, pos), fresh.X(s, pos)) << "at " << at << ", byte " << pos;
    }
}

TEST_F(TextAdvances, AFaceDroppedFromTheCacheAsksForAMeasureAgain) {
    TTextAdvances advances;
    advances.Measure(face, text);
    // The family has nothing to do with the measured face, yet a change of registrations drops it.
    // The same pointer is passed as before, so comparing pointers alone would not give the
    // expected answer.
    RegisterFontFile("Some Family Nobody Uses", "/nonexistent.ttf");
    UnregisterFontFile("Some Family Nobody Uses");
    EXPECT_FALSE(advances.MeasuredIn(face));
}

} // namespace
} // namespace kt
