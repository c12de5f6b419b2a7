// The text form to binary and back: value encodings, identifiers of any bytes, floats as people
// write them and their exact bits, the parser's errors, 80-bit floats.
#include "kt/classes/Classes.h"
#include "kt/classes/Extended.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/FormStream.h"
#include "kt/classes/ValueReader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace kt;

namespace {
// The binary encoding of one property value, without the framing around it.
std::string ValueBytes(const std::string& value) {
    // Wraps the value in the smallest root object, so everything around it has a known length.
    std::string stream = ObjectTextToBinary("object A: TA\n  P = " + value + "\nend\n");
    // Names carry a length byte: 4 for TPF0, 3 for TA, 2 for A and 2 for P make 11.
    const size_t head = 4 + 3 + 2 + 2;                    // signature, class, name, property name
    // The two bytes cut from the end close the property list and the list of child objects.
    return stream.substr(head, stream.size() - head - 2); // two list ends
}

// A stream whose root has the one property P holding `value` (type byte and payload).
std::string StreamWithValue(const std::string& value) {
    // The literal is split after \x01 because the A that follows is a hex digit and would be taken
    // into the escape.
    return std::string("TPF0\x02TA\x01"
                       "A\x01P") +
           value + std::string(2, '\0');
}

// The text of P as the converter writes it.
std::string ValueText(const std::string& value) {
    std::string text = ObjectBinaryToText(StreamWithValue(value));
    const std::string head = "object A: TA\n  P = ";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The 5 is the length of the closing "\nend\n", so a value of several lines keeps its inner
    // line breaks.
    return text.substr(head.size(), text.size() - head.size() - 5); // "\nend\n"
}

std::string ExtendedValue(const TExtendedBytes& bytes) {
    return char(vaExtended) + std::string(bytes.begin(), bytes.end());
}

// Copies the value's memory as it lies, which matches the stream's low-byte-first order only on a
// little-endian machine.
template <class T> std::string Payload(T value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}
} // namespace

// The text is already spelled the way the writer spells it, so a change of indentation, quoting,
// digits or suffix breaks the comparison. Among the layouts it pins down: binary data of 3 bytes
// stays on one line, while 33 bytes go to indented lines of 32 and 1.
TEST(Converter, CanonicalTextSurvivesTheRoundTripExactly) {
    const std::string text =
        "object Form1: TForm1\n"
        "  Int8 = -128\n"
        "  Int64 = -9223372036854775808\n"
        "  Ext = 0.1\n"
        "  Big = 1.5E300\n"
        "  Sgl = 0.25s\n"
        "  Cur = 15000c\n"
        "  Date = 37089.0379922107d\n"
        "  Str = 'It''s'#13#10'two lines'\n"
        "  Bytes = '\xC4\xE0\xED\xED\xFB\xE5'\n"
        "  Wide = 'Ti'#7875'u s'#7917\n"
        "  Empty = ''\n"
        "  Ident = clBtnFace\n"
        "  Dotted = Form2.DataSource1\n"
        "  Root = .Owner\n"
        "  Odd = &'1st one'\n"
        "  Bools = (\n    True\n    False\n    nil\n    (\n      1))\n"
        "  NullValue = Null\n"
        "  Set = [fsBold, fsItalic]\n"
        "  EmptySet = []\n"
        "  Items = <\n    item\n      A = 1\n    end\n    item [3]\n"
        "      Sub = <>\n    end>\n"
        "  Data = {00FF10}\n"
        "  Long = {\n"
        "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
        "    20}\n"
        "  inherited Panel1: TPanel [2]\n"
        "  end\n"
        "  inline Frame1: TFrame1\n"
        "  end\n"
        "  object TPanel\n"
        "  end\n"
        "end\n";
    std::string binary = ObjectTextToBinary(text);
    EXPECT_EQ(ObjectBinaryToText(binary), text);
}

// vaIdent holds any bytes: a name, a dotted path, ".Owner", or what no lexer reads as one
// identifier; every one comes back as the same bytes, written as it is where it can be.
TEST(Converter, IdentifiersOfAnyBytesComeBackTheSame) {
    // The bytes are the bare name, without type or length byte; the text is what the writer must
    // produce for it.
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The first rows are written bare, even words such as end and object. The rows from True on
    // need the & form: bare True, null or NIL would be read as a value instead of a name, in any
    // letter case, and the others do not form a name or dotted path. The row of 255 characters is
    // the longest that a one-byte length can describe.
    const Case cases[] = {
        {"clBtnFace", "clBtnFace"},
        {"Form2.DataSource1", "Form2.DataSource1"},
        {".Owner", ".Owner"},
        {".Owner.Menu1", ".Owner.Menu1"},
        {"Owner", "Owner"},
        {"end", "end"},
        {"object", "object"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"\xC4\xE0\xED", "\xC4\xE0\xED"}, // Windows-1251 bytes, as the lexer takes them
        {std::string(255, 'x'), std::string(255, 'x')},
        {"True", "&'True'"},
        {"null", "&'null'"},
        {"NIL", "&'NIL'"},
        {"", "&''"},
        {"1st", "&'1st'"},
        {".", "&'.'"},
        {"..Owner", "&'..Owner'"},
        {"A..B", "&'A..B'"},
        {"A.", "&'A.'"},
        {"A.1", "&'A.1'"},
        {"a b", "&'a b'"},
        {"it's", "&'it''s'"},
        {std::string("\x07\0", 2), "&#7#0"},
        {"-", "&'-'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The inner parentheses matter: without them the two chars would be added as integers
        // instead of being joined to the string.
        std::string value = char(vaIdent) + (char(c.bytes.size()) + c.bytes);
        EXPECT_EQ(ValueText(value), c.text);
        EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(StreamWithValue(value))),
                  StreamWithValue(value));
    }
    // Set elements the same way; there the words True and nil are plain names.
    std::string set = std::string("\x0B\x04True\x03"
                                  "1st\x06.Owner\x03"
                                  "a b") +
                      '\0';
    // In the bytes 0x0B opens the set, each element has a length byte, and a zero length ends it.
    // An empty name would therefore end the set early, which is why the parser refuses &'' as an
    // element.
    EXPECT_EQ(ValueText(set), "[True, &'1st', .Owner, &'a b']");
    EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(StreamWithValue(set))), StreamWithValue(set));
    // 0x01 opens the list and the zero byte closes it. The length 15 is given because the literal
    // contains that zero.
    EXPECT_EQ(ValueBytes("(&'x y' .Owner)"), std::string("\x01\x07\x03x y\x07\x06.Owner\x00", 15));
    // Character codes and quoted pieces after & join into one identifier: $41 is A, so the result
    // is AB with length 2.
    EXPECT_EQ(ValueBytes("&#$41'B'"), std::string("\x07\x02"
                                                  "AB",
                                                  4));
}

// Floats as people write them (3000.0, 0.1; an exponent only for the very large or small), in
// the fewest digits that read back to exactly the same bits.
TEST(Converter, FloatsReadBackToTheSameBits) {
    struct Case {
        std::string value; // type byte and payload
        const char* text;  // nullptr: only the round trip is checked
    };
    // The arguments need the L suffix: a plain 0.1 would be rounded to double first and no longer
    // print as 0.1.
    auto extended = [](long double v) { return ExtendedValue(LongDoubleToExtended(v)); };
    // Several rows mark where the notation changes: 123456789012345.0 is written out but 1E15 is
    // not, and 0.0001 is written out but -2.5E-5 is not. The suffix s marks a single and d a date,
    // and an extended has none. Digits are the fewest for the type, so the float nearest to 0.1
    // prints as 0.1s.
    const Case cases[] = {
        {extended(3000.0L), "3000.0"},
        {extended(1.5L), "1.5"},
        {extended(0.1L), "0.1"},
        {extended(-2.5e-5L), "-2.5E-5"},
        {extended(0.0001L), "0.0001"},
        {extended(123456789012345.0L), "123456789012345.0"},
        {extended(1e15L), "1E15"},
        {extended(37089.037992210700L), "37089.0379922107"},
        {extended(0.0L), "0.0"},
        {extended(-0.0L), "-0.0"},
        {extended(1.0L / 3), "0.33333333333333333334"},
        {extended(18446744073709551615.0L), "1.8446744073709551615E19"},
        {extended(LDBL_MAX), "1.189731495357231765E4932"},
        {extended(-LDBL_MAX), "-1.189731495357231765E4932"},
        {extended(LDBL_MIN), "3.3621031431120935063E-4932"},
        // Denormals: the smallest, the largest, and one between.
        {ExtendedValue({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "4E-4951"},
        {ExtendedValue({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}), nullptr},
        {ExtendedValue({0, 0, 0, 0, 0x34, 0x12, 0, 0, 0, 0x80}), nullptr},
        {char(vaSingle) + Payload(3000.0f), "3000.0s"},
        {char(vaSingle) + Payload(0.1f), "0.1s"},
        {char(vaSingle) + Payload(-0.0f), "-0.0s"},
        {char(vaSingle) + Payload(FLT_MAX), "3.4028235E38s"},
        {char(vaSingle) + Payload(FLT_TRUE_MIN), "1E-45s"},
        {char(vaDate) + Payload(37089.5), "37089.5d"},
        {char(vaDate) + Payload(DBL_MAX), "1.7976931348623157E308d"},
        {char(vaDate) + Payload(DBL_TRUE_MIN), "5E-324d"},
        {char(vaDate) + Payload(-1e-300), "-1E-300d"},
    };
    for (const Case& c : cases) {
        std::string text = ValueText(c.value);
        SCOPED_TRACE(text);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
        // Compares bytes and not numbers, so a lost sign on -0.0 is caught although -0.0 == 0.0.
        EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(StreamWithValue(c.value))),
                  StreamWithValue(c.value));
    }
    // An 8-byte double (code 21) has no text of its own: it comes back as an extended with
    // exactly its value.
    std::string back = ValueBytes(ValueText(char(vaDouble) + Payload(0.1)));
    // An assertion that stops the test, because the copy below reads 10 bytes after the type byte.
    ASSERT_EQ(back.size(), 11u);
    TExtendedBytes bytes;
    std::memcpy(bytes.data(), back.data() + 1, 10);
    // The expected value is the double 0.1 widened, which differs from 0.1L; widening is exact, so
    // equality holds.
    EXPECT_EQ(ExtendedToLongDouble(bytes), static_cast<long double>(0.1));
}

TEST(Converter, ValuesTakeTheirSmallestOrAgreedEncoding) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    // Integers take the narrowest signed size that fits: 127 one byte, -129 two, 32768 four,
    // 2147483648 eight. Text beyond ASCII takes the shorter of two encodings: 'ab'#233 is 4 bytes
    // in UTF-8 against 6 in UTF-16, while #8364 is 3 against 2. In 1.5c the number counts stored
    // integer units, so the fraction is rounded and 2 is written.
    const Case cases[] = {
        {"127", std::string("\x02\x7F", 2)},
        {"-129", std::string("\x03\x7F\xFF", 3)},
        {"32768", std::string("\x04\x00\x80\x00\x00", 5)},
        {"$7FFFFFFF", std::string("\x04\xFF\xFF\xFF\x7F", 5)},
        {"2147483648", std::string("\x13\x00\x00\x00\x80\x00\x00\x00\x00", 9)},
        {"1.0", std::string("\x05\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F", 11)},
        {"1.5c", std::string("\x10\x02\x00\x00\x00\x00\x00\x00\x00", 9)},
        {"'a'#13", std::string("\x06\x02"
                               "a\r",
                               4)},
        {"'ab' +\n  'cd'", std::string("\x06\x04"
                                       "abcd",
                                       6)},
        {"'ab'#233", std::string("\x14\x04\x00\x00\x00"
                                 "ab\xC3\xA9",
                                 9)},                              // UTF-8 shorter
        {"#8364", std::string("\x12\x01\x00\x00\x00\xAC\x20", 7)}, // UTF-16 shorter
        {"#$41", std::string("\x06\x01"
                             "A",
                             3)},
        {"True", std::string("\x09", 1)},
        {"NULL", std::string("\x00", 1)},
        {"[]", std::string("\x0B\x00", 2)},
        {"<>", std::string("\x0E\x00", 2)},
        {"{}", std::string("\x0A\x00\x00\x00\x00", 5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueBytes(c.text), c.bytes) << c.text;
    // At 256 characters the length no longer fits in one byte, so the type changes to the long
    // string; only the type byte is compared.
    EXPECT_EQ(ValueBytes(std::string(256, 'x').insert(0, "'").append("'"))[0], char(vaLString));
}

TEST(Converter, ParserErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "'object' expected on line 1"},
        {"object A: TA\n  P = 'open\nend", "Unterminated string on line 2"},
        {"object A: TA\n  P = 1\n", "'end' expected on line 3"},
        {"object A: TA\n  P = {ABC}\nend", "Odd number of hex digits in binary value on line 2"},
        {"object A: TA\n  P = {AX}\nend", "Invalid binary value on line 2"},
        {"object A: TA\n  P = 99999999999999999999\nend",
         "Integer out of range: 99999999999999999999 on line 2"},
        {"object A: TA\n  P = (1 Null)\nend", "Null cannot stand in a list on line 2"},
        {"object A: TA\n  P 1\nend", "'=' expected on line 2"},
        {"object A: TA\n  P = #70000\nend", "Character code out of range on line 2"},
        {"object A: TA\n  P = [a b]\nend", "']' expected on line 2"},
        {"object A: TA\n  P = <\n item\n end\n  x>\nend", "'item' expected on line 5"},
        {"object A: TA\nend\nobject B: TB\nend", "End of text expected after the root's 'end' "
                                                 "on line 3"},
        {"object A: TA\n  P = 1e99999\nend", "Invalid floating-point number 1e99999 on line 2"},
        {"object A: TA\n  .P = 1\nend", "Property name expected on line 2"},
        {"object A: TA\n  &'P' = 1\nend", "Property name expected on line 2"},
        {"object .A: TA\nend", "Identifier expected on line 1"},
        {"object A: .TA\nend", "Class name expected on line 1"},
        {"object A: TA\n  P = &'a'#300\nend",
         "Character code out of range in an identifier on line 2"},
        {"object A: TA\n  P = [a, &'']\nend", "Set element expected on line 2"},
        {"object A: TA\n  P = [a, 'b']\nend", "Set element expected on line 2"},
        {"object A: TA\n  P = & 'a'\nend", "Property value expected on line 2"},
    };
    for (const Case& c : cases) {
        try {
            ObjectTextToBinary(c.text);
            // Reached only if nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // Neither of these inputs is ever closed, so an error is due in any case. What counts is that
    // 1000 nested objects and 100000 open lists end in EParserError and do not exhaust the stack.
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "object A: TA\n";
    EXPECT_THROW(ObjectTextToBinary(deep), EParserError);
    std::string deepList = "object A: TA\n  P = " + std::string(100000, '(');
    EXPECT_THROW(ObjectTextToBinary(deepList), EParserError);
}

// An item's property list ends only at "end", so the words that end a component's list are
// property names there, as the parser reads them; the text written from their stream is the
// same text.
TEST(Converter, WordsOfTheTextFormAsItemPropertiesComeBack) {
    const std::string text = "object Form1: TForm1\n"
                             "  Items = <\n"
                             "    item\n"
                             "      inherited = 1\n"
                             "      Object = 'o'\n"
                             "      INLINE = True\n"
                             "      item = 2\n"
                             "      Sub = <\n"
                             "        item\n"
                             "          object = (\n"
                             "            inline)\n"
                             "        end>\n"
                             "    end>\n"
                             "  item = 3\n"
                             "end\n";
    std::string binary = ObjectTextToBinary(text);
    EXPECT_EQ(ObjectBinaryToText(binary), text);
    EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(binary)), binary);
    // "end" would end the item, and every one of them a component's list: no text holds them.
    for (const char* name : {"End", "object", "Inherited", "inline"}) {
        std::string stream = StreamWithValue(std::string("\x0E\x01") + char(std::strlen(name)) +
                                             name + "\x02\x01" + std::string(2, '\0'));
        if (std::string_view(name) == "End")
            EXPECT_THROW(ObjectBinaryToText(stream), EConvertError) << name;
        else
            EXPECT_NO_THROW(ObjectBinaryToText(stream)) << name;
        std::string own = std::string("TPF0\x02TA\x01"
                                      "A") +
                          char(std::strlen(name)) + name + "\x02\x01" + std::string(2, '\0');
        EXPECT_THROW(ObjectBinaryToText(own), EConvertError) << name;
    }
}

// Components below the root and values inside a property's value nest at most kMaxNesting
// deep, counted the same way by the text parser, the text writer, the check and the skipping
// of a value; a component's depth does not add to its values'.
TEST(Converter, OneNestingLimitForEveryReaderAndWriter) {
    auto nestedComponents = [](int depth) {
        std::string text = "object A: TA\n";
        for (int i = 0; i < depth; ++i)
            text += "object B" + std::to_string(i) + ": TB\n";
        for (int i = 0; i <= depth; ++i)
            text += "end\n";
        return text;
    };
    // A value whose innermost element lies `depth` lists deep, in a component that lies as
    // deep as the limit allows.
    auto nestedValue = [](int depth) {
        std::string text = "object A: TA\n";
        for (int i = 0; i < kMaxNesting; ++i)
            text += "object B" + std::to_string(i) + ": TB\n";
        text +=
            "P = " + std::string(size_t(depth), '(') + "1" + std::string(size_t(depth), ')') + "\n";
        for (int i = 0; i <= kMaxNesting; ++i)
            text += "end\n";
        return text;
    };
    // The same streams built by hand one level deeper than the parser takes.
    auto componentStream = [](int depth) {
        std::string stream = "TPF0\x02TA\x01"
                             "A";
        stream += '\0';
        for (int i = 0; i < depth; ++i)
            stream += std::string("\x02TB\x01"
                                  "B\x00",
                                  6);
        return stream + std::string(size_t(depth) + 1, '\0');
    };
    auto valueStream = [](int depth) {
        return StreamWithValue(std::string(size_t(depth), '\x01') + "\x02\x01" +
                               std::string(size_t(depth), '\0'));
    };
    for (int depth : {kMaxNesting, kMaxNesting + 1}) {
        SCOPED_TRACE(depth);
        const bool fits = depth <= kMaxNesting;
        for (const std::string& text : {nestedComponents(depth), nestedValue(depth)}) {
            if (!fits) {
                EXPECT_THROW(ObjectTextToBinary(text), EParserError);
                continue;
            }
            std::string binary = ObjectTextToBinary(text);
            EXPECT_NO_THROW(CheckFormStream(binary));
            EXPECT_NO_THROW(ObjectTextToBinary(ObjectBinaryToText(binary)));
        }
        for (const std::string& stream : {componentStream(depth), valueStream(depth)}) {
            if (fits) {
                EXPECT_NO_THROW(CheckFormStream(stream));
                EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(stream)), stream);
            } else {
                EXPECT_THROW(CheckFormStream(stream), EReadError);
                EXPECT_THROW(ObjectBinaryToText(stream), EReadError);
            }
        }
        const std::string value =
            std::string(size_t(depth), '\x01') + "\x02\x01" + std::string(size_t(depth), '\0');
        TValueReader skip(value);
        if (fits)
            EXPECT_NO_THROW(skip.SkipPayload(skip.ReadValueType()));
        else
            EXPECT_THROW(skip.SkipPayload(skip.ReadValueType()), EReadError);
    }
}

TEST(Converter, DetectsTheFormat) {
    EXPECT_EQ(DetectFormFormat("TPF0..."), TFormFormat::Binary);
    // Binary is also recognised by a leading 0xFF; the explicit length keeps the zero byte in the
    // string.
    EXPECT_EQ(DetectFormFormat(std::string("\xFF\x0A\x00", 3)), TFormFormat::Binary);
    // A UTF-8 byte order mark, blank lines, spaces and upper case before or in the keyword do not
    // hide a text form.
    EXPECT_EQ(DetectFormFormat("\xEF\xBB\xBF\r\n  INHERITED X: TX"), TFormFormat::Text);
    // The keyword must be a whole word, so object followed by another letter does not count.
    EXPECT_EQ(DetectFormFormat("objects"), TFormFormat::Unknown);
}

TEST(Extended, ConvertsBothWays) {
    // The list includes 1e-4940, which is below the smallest normal value and so covers denormals.
    for (long double v : {0.0L, 1.0L, -2.5L, 0.1L, 1e-4940L, 1.18973149535723176502e+4932L}) {
        EXPECT_EQ(ExtendedToLongDouble(LongDoubleToExtended(v)), v);
    }
    TExtendedBytes one = LongDoubleToExtended(1.0L);
    // The format stores its leading 1 explicitly, as the top bit of byte 7.
    EXPECT_EQ(one[7], 0x80);
    // Bytes 8 and 9 hold the exponent, low byte first; 0x3FFF is the bias and stands for 2^0.
    EXPECT_EQ(one[9] << 8 | one[8], 0x3FFF);
    // An unnormal encoding (integer bit clear) still means mantissa x 2^exponent.
    TExtendedBytes unnormal{0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x40};
    // The mantissa is 0.5 without the integer bit, and exponent 0x4000 means 2^1, so 0.5 x 2 gives
    // 1.0.
    EXPECT_EQ(ExtendedToLongDouble(unnormal), 1.0L);
    // The highest exponent, 0x7FFF, with only the integer bit set is infinity.
    EXPECT_TRUE(std::isinf(ExtendedToLongDouble({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})));
}
