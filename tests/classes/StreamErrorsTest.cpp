// Where the converter and the check fail, and what they say: the component path, the property
// and the offset; names escaped; values that read but have no text form.
#include "kt/classes/Classes.h"
#include "kt/classes/Extended.h"
#include "kt/classes/FormConvert.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kt;

namespace {

// Damages the stream of one small form in chosen places and checks what the converter and the
// check say about it. Streams that are well formed but hold something text cannot express make the
// converter raise EConvertError, while the check reads them through and sums them up. Streams with
// broken bytes make both raise the same EReadError, with the same offset. The last test covers how
// names are escaped and shortened for such messages. The expected paths and the component count
// depend on this form text, so a change here reaches most of the cases.
const char* kForm = "object Form1: TForm1\n"
                    "  Caption = 'Hello'\n"
                    "  object Panel1: TPanel\n"
                    "    object Edit1: TEdit\n"
                    "      Value = 1.5\n"
                    "      Items = <\n"
                    "        item\n"
                    "          A = 0.5s\n"
                    "        end\n"
                    "        item\n"
                    "          B = 0.25s\n"
                    "        end>\n"
                    "    end\n"
                    "  end\n"
                    "  object TLabel\n"
                    "    Tag = 7\n"
                    "  end\n"
                    "end\n";

// The stream of kForm with `bytes` put at the place of `find` (its first occurrence, moved on by
// `skip` bytes); `at` gets that offset.
std::string Patched(const std::string& find, size_t skip, const std::string& bytes, size_t& at) {
    std::string stream = ObjectTextToBinary(kForm);
    // The text to find must occur in the stream, since npos plus the skip would give a meaningless
    // place.
    at = stream.find(find) + skip;
    // Overwrites as many bytes as it puts in, so the stream keeps its length and the entries after
    // the patch stay where they were.
    return stream.replace(at, bytes.size(), bytes);
}

// The bytes of the value as they lie in memory. The host must store them in little-endian order,
// as the stream does.
template <class T> std::string Bits(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

TEST(StreamErrors, WhatHasNoTextFormIsNamedWithItsPlaceAndOnlyReadByTheCheck) {
    TExtendedBytes inf = LongDoubleToExtended(-std::numeric_limits<long double>::infinity());
    struct Case {
        std::string find;
        size_t skip;
        std::string bytes;
        std::string message; // "@" stands for the offset of the patched bytes
    };
    // Each patch has the size of what it replaces: a type byte and ten bytes for the extended
    // float, a type byte and four for the single, and names of equal length. The skip moves from a
    // name to its value, as in 2 for the length byte and the letter B. Collection items count from
    // 0, so B in the second item is under Items[1].
    const Case cases[] = {
        {"Value", 5, char(vaExtended) + std::string(inf.begin(), inf.end()),
         "Cannot convert Form1.Panel1.Edit1.Value at offset @ to text: the extended float -Inf "
         "has no text form"},
        {"\x01"
         "B",
         2, char(vaSingle) + Bits(std::numeric_limits<float>::quiet_NaN()),
         "Cannot convert Form1.Panel1.Edit1.Items[1].B at offset @ to text: the single float NaN "
         "has no text form"},
        {"\x06TPanel", 0,
         "\x06"
         "1Panel",
         "Cannot convert Form1.Panel1 at offset @ to text: the class name 1Panel is not an "
         "identifier"},
        {"\x07"
         "Caption",
         0,
         "\x07"
         "Cap\x07ion",
         "Cannot convert Form1.Cap\\x07ion at offset @ to text: the property name Cap\\x07ion is "
         "not an identifier"},
        {"\x03Tag", 0,
         "\x03"
         "End",
         "Cannot convert Form1.(unnamed TLabel).End at offset @ to text: the property name End is "
         "a word of the text form"},
    };
    for (const Case& c : cases) {
        size_t at = 0;
        std::string stream = Patched(c.find, c.skip, c.bytes, at);
        std::string message = c.message;
        message.replace(message.find('@'), 1, std::to_string(at));
        try {
            ObjectBinaryToText(stream);
            ADD_FAILURE() << "no exception for " << message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), message);
        }
        // The same bytes pass the check, which needs a readable stream and not a text form.
        TFormStreamSummary summary = CheckFormStream(stream);
        EXPECT_EQ(summary.RootClass, "TForm1");
        EXPECT_EQ(summary.RootName, "Form1");
        // Form1, Panel1, Edit1 and the unnamed label; the two collection items are not counted.
        EXPECT_EQ(summary.Components, 4);
        EXPECT_EQ(summary.StreamBytes, stream.size());
    }
}

TEST(StreamErrors, MalformedBytesAreNamedWithTheirPlace) {
    const std::string stream = ObjectTextToBinary(kForm);
    const std::string header = AddResourceHeader(stream, "TForm1");
    const size_t headerSize = header.size() - stream.size();
    // Each of these three offsets is that of the type byte just after the property's name.
    const size_t value = stream.find("Value") + 5;
    const size_t items = stream.find("Items") + 5;
    const size_t caption = stream.find("Caption") + 7;
    struct Case {
        std::string data;
        std::string message;
        size_t offset;
    };
    // The first case keeps the type byte of Value and three of its ten data bytes, so the error
    // lies one past the type byte. In the third, the byte after the collection's type byte should
    // begin an item. The last holds only the signature: no component has been entered yet, so the
    // message names the form stream instead of a path.
    const Case cases[] = {
        {stream.substr(0, value + 4),
         "Error reading Form1.Panel1.Edit1.Value at offset " + std::to_string(value + 1) +
             ": Stream read error: unexpected end of stream (10 bytes needed, 3 left)",
         value + 1},
        {std::string(stream).replace(value, 1, "\x30"),
         "Error reading Form1.Panel1.Edit1.Value at offset " + std::to_string(value) +
             ": Invalid stream format: unknown value type 48",
         value},
        {std::string(stream).replace(items + 1, 1, "\x06"),
         "Error reading Form1.Panel1.Edit1.Items at offset " + std::to_string(items + 1) +
             ": Invalid stream format: collection item expected",
         items + 1},
        // In a file with its resource header, offsets count from the start of the file.
        {std::string(header).replace(headerSize + caption, 1, "\x30"),
         "Error reading Form1.Caption at offset " + std::to_string(headerSize + caption) +
             ": Invalid stream format: unknown value type 48",
         headerSize + caption},
        {stream.substr(0, 4),
         "Error reading the form stream at offset 4: Stream read error: "
         "unexpected end of stream (1 byte needed, 0 left)",
         4},
    };
    for (const Case& c : cases) {
        // The unary plus turns each lambda into a plain function pointer; two lambdas have
        // different types and could not share one list.
        for (auto read : {+[](std::string_view d) { ObjectBinaryToText(d); },
                          +[](std::string_view d) { CheckFormStream(d); }}) {
            try {
                read(c.data);
                ADD_FAILURE() << "no exception for " << c.message;
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Message(), c.message);
                EXPECT_EQ(e.Offset(), c.offset);
            }
        }
    }
}

TEST(StreamErrors, NamesInMessagesAreEscaped) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    // A backslash is doubled so that a name holding the characters \x07 cannot be confused with an
    // escaped byte 7. Bytes that are not valid UTF-8 are escaped one by one, and so are valid
    // characters that would act on the display.
    const Case cases[] = {
        {"Button1", "Button1"},
        {std::string("A\0B", 3), "A\\x00B"},
        {"\x07\x1B[2J\x7F", "\\x07\\x1B[2J\\x7F"},
        {"a\\b", "a\\\\b"},
        {"Caf\xC3\xA9 \xD0\x96", "Caf\xC3\xA9 \xD0\x96"},               // UTF-8 stays
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "\\xCF\\xF0\\xE8\\xE2\\xE5\\xF2"}, // Windows-1251 does not
        {"\xC2\x85", "\\xC2\\x85"},                                     // C1 control in UTF-8
        {"ab\xE2\x80\xAE"
         "cd",
         "ab\\xE2\\x80\\xAEcd"},             // right-to-left override
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"}, // lone surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintableText(c.bytes), c.shown);
    // The limit is 64 bytes, not counting the dots. In the last check the two-byte character fills
    // bytes 64 and 65, so the cut moves back to 63.
    EXPECT_EQ(PrintableName(std::string(64, 'x')), std::string(64, 'x'));
    EXPECT_EQ(PrintableName(std::string(65, 'x')), std::string(64, 'x') + "...");
    // Not cut inside a UTF-8 character.
    EXPECT_EQ(PrintableName(std::string(63, 'x') + "\xC3\xA9" + "yy"),
              std::string(63, 'x') + "...");
}
