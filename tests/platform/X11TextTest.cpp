// The text that the X11 platform converts itself: Latin-1 for old clipboard clients, and the
// lines of its message box.
#include "kt/platform/MessageText.h"
#include "kt/platform/xshared/XLatin1Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kt;

namespace {

std::string Narrow(const std::u32string& text) {
    std::string narrow;
    for (const char32_t c : text)
        narrow += c < 0x80 ? char(c) : '#';
    return narrow;
}

std::vector<std::string> Wrap(std::u32string_view text, int maxWidth) {
    // 'W' is three wide, everything else one.
    const std::vector<std::u32string> lines =
        WrapMessageText(text, maxWidth, [](char32_t c) { return c == U'W' ? 3 : 1; });
    std::vector<std::string> narrow;
    for (const std::u32string& line : lines)
        narrow.push_back(Narrow(line));
    return narrow;
}

} // namespace

TEST(Latin1Text, CharactersBeyondLatin1BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToLatin1("gr\xC3\xBC\xC3\x9F"
                           "e \xC2\xA9\xE2\x82\xAC!"),
              "gr\xFC\xDF"
              "e \xA9?!");
    EXPECT_EQ(Utf8ToLatin1("\xF0\x9F\x98\x80"
                           "a\xC3"),
              "?a?"); // an emoji, a cut sequence
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += char(c);
    std::string utf8 = "x";
    AppendLatin1AsUtf8(utf8, all);
    EXPECT_EQ(utf8.size(), 1 + 127 + 2 * 128);
    EXPECT_EQ(Utf8ToLatin1(utf8), "x" + all);
}

TEST(MessageText, BrokenUtf8GivesReplacementCharacters) {
    const struct {
        const char* utf8;
        std::u32string text;
    } cases[] = {
        {"gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         U"grüße €"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"}, // cut at the end
        {"\xFF"
         "b",
         U"\uFFFD"
         "b"},                                             // no lead byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                     // an overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},           // the same in three bytes
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},           // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xE2\x82x", U"\uFFFD\uFFFDx"},                   // cut by a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8Lossy(c.utf8), c.text) << c.utf8;
}

TEST(MessageText, LinesBreakAtLineEndsAndWrapAtSpaces) {
    using Lines = std::vector<std::string>;
    const struct {
        std::u32string_view text;
        int maxWidth;
        Lines lines;
    } cases[] = {
        {U"", 10, {""}},
        {U"a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
        {U"a\n\nb", 10, {"a", "", "b"}},
        {U"first line\r\nsecond", 80, {"first line", "second"}},
        {U"hello world again", 10, {"hello", "world", "again"}},
        {U"hello world", 11, {"hello world"}},
        {U"abcdefghijklmnopqrstuvwxyz", 10, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        {U"aaaaaaaaaa     bbb", 10, {"aaaaaaaaaa", "bbb"}}, // the spaces at a wrap go
        {U"a  b", 10, {"a  b"}},                            // others stay
        {U"    indented words", 10, {"    indent", "ed words"}},
        {U"a\tb", 10, {"a    b"}},
        {U"WWWW xx", 10, {"WWW", "W xx"}},
        {U"x", 0, {"x"}}, // a character wider than the line still shows
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wrap(c.text, c.maxWidth), c.lines) << Narrow(std::u32string(c.text));
}
