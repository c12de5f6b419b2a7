// Reading a form stream into a root: order of creation, loading state, events, references,
// Loaded; and what a malformed stream leaves behind.
#include "TestClasses.h"
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kt;
using namespace kt::test;

namespace {

// Reads form streams into a root that already exists and checks both outcomes: the components,
// fields, events and references a good stream produces, or the exact error and an emptied root
// after a bad one. Streams are mostly converted from text by ObjectTextToBinary, and several tests
// then cut, patch or prefix the bytes before ReadComponentFromStream or a TReader sees them.
// Others are spelled out byte by byte where the text parser would refuse the nesting. kForm is the
// common sample; its order matters, since the first test compares the log entry by entry.
const char* kForm = R"(object Form1: TTestForm
  Width = 400
  object Switch1: TTestSwitch
    Left = 3
    OnChange = SwitchChange
    Position = 12
    SwitchMode = tmHexadecimal
    Settings.Caption = 'Hi'
    Settings.Font.Height = -13
    Settings.Font.Style = [fsBold, fsItalic]
    Settings.Font.Color = clBtnFace
    PopupMenu = Menu1
    TabStop = False
    OnMouse = MouseHandler
    object Switch2: TTestSwitch
      Cursor = crHandPoint
      Settings.Ratio = 0.25
    end
  end
  object Menu1: TTestMenu
  end
end
)";

} // namespace

TEST(Reader, CreatesNamesAndLoadsInStreamOrder) {
    TTestForm form(nullptr);
    // Cleared after the form is constructed, so that whatever its construction may log stays out
    // of the exact comparison below.
    Log().clear();
    ReadComponentFromStream(ObjectTextToBinary(kForm), &form);
    // The entries follow kForm from top to bottom. OnChange stands before Position there, so the
    // handler is already attached when Position becomes 12 and its own entry comes right after.
    // Switch2 is created once the properties of Switch1 are read, and the Loaded entries wait
    // until the root's ReadState has ended. Swapping two properties in kForm changes this list.
    std::vector<std::string> expected{
        "ReadState begin",
        "Create loading",
        "Switch1.OnChange",
        "Switch1.Position=12",
        "SwitchChange Switch1 at 12 field set",
        "Switch1.SwitchMode=1",
        "Caption=Hi",
        "Create loading",
        "ReadState end",
        "Loaded Form1 loading",
        "Loaded Switch1 loading",
        "Loaded Switch2 loading",
    };
    EXPECT_EQ(Log(), expected);

    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ(form.Width(), 400);
    // These three are assertions that end the test, because the checks below dereference the
    // fields.
    ASSERT_NE(form.Switch1, nullptr);
    ASSERT_NE(form.Switch2, nullptr);
    ASSERT_NE(form.Menu1, nullptr);
    EXPECT_EQ(form.ComponentCount(), 3); // every component is owned by the root
    EXPECT_EQ(form.Switch1->Parent(), &form);
    EXPECT_EQ(form.Switch2->Parent(), form.Switch1);
    EXPECT_EQ(form.Switch1->PopupMenu(), form.Menu1); // a reference forward in the stream
    EXPECT_EQ(form.Switch1->SwitchMode(), tmHexadecimal);
    EXPECT_EQ(form.Switch1->Position(), 12);
    EXPECT_FALSE(form.Switch1->TabStop());
    EXPECT_EQ(form.Switch1->Settings().Font().Height(), -13);
    EXPECT_EQ(form.Switch1->Settings().Font().Color(), clBtnFace);
    EXPECT_TRUE(form.Switch1->Settings().Font().Style().Contains(fsItalic));
    EXPECT_EQ(form.Switch2->Cursor(), crHandPoint);
    EXPECT_DOUBLE_EQ(form.Switch2->Settings().Ratio(), 0.25);
    // The Loaded entries above were logged with the loading state still set; by the time the read
    // returns, no state may remain.
    for (TComponent* c : {(TComponent*)&form, (TComponent*)form.Switch1, (TComponent*)form.Menu1})
        EXPECT_TRUE(c->ComponentState().Empty()) << c->Name();

    // Calling the event by hand shows that the name MouseHandler was bound to this very form: the
    // entry must appear in its own calls list.
    form.Switch1->OnMouse()(form.Switch1, 7);
    EXPECT_EQ(form.calls.back(), "Mouse 7");
}

TEST(Reader, AcceptsTheResourceHeader) {
    TTestForm form(nullptr);
    std::string stream = ObjectTextToBinary(kForm);
    // The same entry point takes a bare stream and one with a resource header in front, so the
    // reader has to recognise the header itself. The three components are those of kForm.
    ReadComponentFromStream(AddResourceHeader(stream, "TTestForm"), &form);
    EXPECT_EQ(form.ComponentCount(), 3);
}

TEST(Reader, SkipsMissingMethodsOnlyWhenAsked) {
    // The unknown method stands before Position on purpose: Position = 3 can arrive only if the
    // reader steps over the value Nope and goes on at the next property.
    const std::string stream = ObjectTextToBinary("object Form1: TTestForm\n"
                                                  "object Switch1: TTestSwitch\n"
                                                  "OnChange = Nope\nPosition = 3\nend\nend\n");
    TTestForm form(nullptr);
    TReader reader(stream);
    // Set before the root is read, since events are looked up during that call. This is why the
    // test drives a TReader itself instead of using ReadComponentFromStream.
    reader.SetSkipMissingMethods(true);
    reader.ReadRootComponent(&form);
    ASSERT_NE(form.Switch1, nullptr);
    EXPECT_FALSE(form.Switch1->OnChange().Assigned());
    EXPECT_EQ(form.Switch1->Position(), 3); // the properties after it are read

    // A method that exists but does not fit is still an error.
    TTestForm other(nullptr);
    // MouseHandler is a method the form does have, as kForm binds it to OnMouse, but its signature
    // is not that of OnChange. Skipping covers names that are not found, not methods of another
    // kind.
    const std::string wrongKind =
        ObjectTextToBinary("object Form1: TTestForm\nobject Switch1: TTestSwitch\nOnChange = "
                           "MouseHandler\nend\nend\n");
    TReader strict(wrongKind); // the reader keeps a view of the bytes
    strict.SetSkipMissingMethods(true);
    EXPECT_THROW(strict.ReadRootComponent(&other), EReadError);
}

// One malformed form and the error it must give. The body is text, so each case has to pass the
// text converter and fail in the reader.
struct BadForm {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    const char* body;    // children of Form1, or a whole form when it starts with "object"
    const char* message; // "@" stands for the offset of the last `at` in the stream
    // A std::string and not a const char*, because some patterns contain zero bytes:
    // EnumNameWithNul and OutOfRange pass an explicit length to keep them.
    std::string at;
};

class ReaderRejects : public testing::TestWithParam<BadForm> {};

// Converts the case to a stream, finds where the fault lies in its bytes, puts that offset into
// the expected message, and then checks message, offset and the state of the root after the failed
// read.
TEST_P(ReaderRejects, WithPlacedErrorAndNothingLeft) {
    const BadForm& c = GetParam();
    // The prefix tested is "object Form1", so a body such as "object X: TNoSuch" counts as a child
    // and is wrapped in a form.
    std::string text = std::string(c.body).starts_with("object Form1")
                           ? c.body
                           : "object Form1: TTestForm\n" + std::string(c.body) + "\nend\n";
    std::string stream = ObjectTextToBinary(text);
    // The last match is the one wanted: in DuplicateName the same class and name bytes occur
    // twice, and the second entry is at fault. For UnknownClass the result is 21: 4 bytes of
    // signature, 10 for the class name with its length, 6 for Form1 with its length, and 1 that
    // ends the form's empty property list.
    size_t at = stream.rfind(c.at);
    ASSERT_NE(at, std::string::npos);
    std::string message = c.message;
    // Each message needs an "@": without one, find returns npos and replace throws
    // std::out_of_range. Only the first is replaced.
    message.replace(message.find('@'), 1, std::to_string(at));
    TTestForm form(nullptr);
    try {
        ReadComponentFromStream(stream, &form);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), message);
        EXPECT_EQ(e.Offset(), at);
    }
    // In many cases Switch1 exists, with its form field set, before the error is met. The failed
    // read must destroy what it created, reset the field so that it does not dangle, and take the
    // root out of its loading state.
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.Switch1, nullptr);
    EXPECT_TRUE(form.ComponentState().Empty());
}

// The offset is that of the value at fault, of the property name that names nothing, or of the
// component's entry; names from the stream are shown escaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderRejects,
    testing::Values(
        BadForm{"UnknownClass", "object X: TNoSuch\nend",
                "Error reading Form1.X at offset @: Class TNoSuch not found", "\x07TNoSuch"},
        BadForm{"UnknownProperty", "object Switch1: TTestSwitch\nBogus = 1\nend",
                "Error reading Form1.Switch1.Bogus at offset @: Property Bogus does not exist",
                "\x05"
                "Bogus"},
        BadForm{"UnknownNestedProperty",
                "object Switch1: TTestSwitch\nSettings.Font.Bogus = 1\nend",
                "Error reading Form1.Switch1.Settings.Font.Bogus at offset @: Property Bogus does "
                "not exist",
                "\x13Settings.Font.Bogus"},
        BadForm{"PathThroughNonObject", "object Switch1: TTestSwitch\nLeft.X = 1\nend",
                "Error reading Form1.Switch1.Left.X at offset @: Property Left does not exist",
                "\x06Left.X"},
        BadForm{"WrongValueType", "object Switch1: TTestSwitch\nPosition = 'abc'\nend",
                "Error reading Form1.Switch1.Position at offset @: Invalid property value: an "
                "integer expected",
                "\x06\x03"
                "abc"},
        BadForm{"UnknownEnumName", "object Switch1: TTestSwitch\nSwitchMode = smFoo\nend",
                "Error reading Form1.Switch1.SwitchMode at offset @: Invalid property value: smFoo "
                "is not a TTestMode",
                "\x07\x05smFoo"},
        BadForm{"EnumNameWithNul", "object Switch1: TTestSwitch\nSwitchMode = &'sm'#0'Foo'\nend",
                "Error reading Form1.Switch1.SwitchMode at offset @: Invalid property value: "
                "sm\\x00Foo is not a TTestMode",
                std::string("\x07\x06sm\0Foo", 8)},
        BadForm{"UnknownSetElement",
                "object Switch1: TTestSwitch\nSettings.Font.Style = [fsBold, fsWide]\nend",
                "Error reading Form1.Switch1.Settings.Font.Style at offset @: Invalid property "
                "value: fsWide is not a TFontStyle",
                "\x0B\x06"
                "fsBold"},
        BadForm{"SetElementWithControlBytes",
                "object Switch1: TTestSwitch\nSettings.Font.Style = [&'fs'#7#27'[2J\\']\nend",
                "Error reading Form1.Switch1.Settings.Font.Style at offset @: Invalid property "
                "value: fs\\x07\\x1B[2J\\\\ is not a TFontStyle",
                "\x0B\x08"
                "fs\x07\x1B[2J\\"},
        BadForm{"UnknownPenStyle", "object Switch1: TTestSwitch\nSettings.Pen.Style = psWavy\nend",
                "Error reading Form1.Switch1.Settings.Pen.Style at offset @: Invalid property "
                "value: psWavy is not a TPenStyle",
                "\x07\x06psWavy"},
        BadForm{"OutOfRange", "object Switch1: TTestSwitch\nCursor = 40000\nend",
                "Error reading Form1.Switch1.Cursor at offset @: Invalid property value: 40000 is "
                "out of range",
                std::string("\x04\x40\x9C\x00\x00", 5)},
        BadForm{"UnknownColorName", "object Switch1: TTestSwitch\nBackgroundColor = clNope\nend",
                "Error reading Form1.Switch1.BackgroundColor at offset @: Invalid property value: "
                "clNope is not a TColor",
                "\x07\x06"
                "clNope"},
        BadForm{"UnknownMethod", "object Switch1: TTestSwitch\nOnChange = Nope\nend",
                "Error reading Form1.Switch1.OnChange at offset @: Method Nope not found in "
                "TTestForm",
                "\x07\x04Nope"},
        BadForm{"MethodOfOtherSignature",
                "object Switch1: TTestSwitch\nOnChange = MouseHandler\nend",
                "Error reading Form1.Switch1.OnChange at offset @: Method MouseHandler does not "
                "fit the event",
                "\x07\x0CMouseHandler"},
        BadForm{"UnresolvedReference", "object Switch1: TTestSwitch\nPopupMenu = Menu9\nend",
                "Error reading Form1.Switch1.PopupMenu at offset @: no component named Menu9",
                "\x07\x05Menu9"},
        BadForm{"UnresolvedReferenceWithLineBreak",
                "object Switch1: TTestSwitch\nPopupMenu = &'Menu'#13#10\nend",
                "Error reading Form1.Switch1.PopupMenu at offset @: no component named "
                "Menu\\x0D\\x0A",
                "\x07\x06Menu\r\n"},
        BadForm{"ReferenceOfWrongClass",
                "object Switch1: TTestSwitch\nPopupMenu = Switch2\nend\n"
                "object Switch2: TTestSwitch\nend",
                "Error reading Form1.Switch1.PopupMenu at offset @: Switch2 is a TTestSwitch, not "
                "a TTestMenu",
                "\x07\x07Switch2"},
        BadForm{"OwnerIsTheRoot", "object Switch1: TTestSwitch\nPopupMenu = .Owner\nend",
                "Error reading Form1.Switch1.PopupMenu at offset @: .Owner is a TTestForm, not a "
                "TTestMenu",
                "\x07\x06.Owner"},
        BadForm{"FieldOfWrongClass",
                "object Switch1: TTestSwitch\nend\n"
                "object Switch2: TTestSwitch\nend\nobject Switch1: TTestMenu\nend",
                "Error reading Form1.Switch1 at offset @: Field Switch1 is a TTestSwitch, not a "
                "TTestMenu",
                "\x09TTestMenu\x07Switch1"},
        BadForm{"InheritedWithoutAncestor", "inherited Nobody: TTestMenu\nend",
                "Error reading Form1.Nobody at offset @: Ancestor for 'Nobody' not found",
                "\xF1\x09TTestMenu"},
        BadForm{"DefinedPropertyOfWrongType", "TextHeight = 'x'",
                "Error reading Form1.TextHeight at offset @: Invalid property value: integer "
                "expected",
                "\x06\x01x"},
        BadForm{"DuplicateName", "object Extra: TTestSwitch\nend\nobject Extra: TTestSwitch\nend",
                "Error reading Form1.Extra at offset @: A component named Extra already exists",
                "\x0BTTestSwitch\x05"
                "Extra"},
        BadForm{"SetterRaises",
                "object Switch1: TTestSwitch\nSettings.Caption = 'far too long'\nend",
                "Error reading Form1.Switch1.Settings.Caption at offset @: Caption too long",
                "\x06\x0C"
                "far too long"}),
    [](const testing::TestParamInfo<BadForm>& info) { return info.param.name; });

// A reference to the root: "Owner" (LFM-style files), ".Owner" (the root's name left out) and
// "Root.Owner".
TEST(Reader, OwnerNamesTheRoot) {
    TTestSwitch::StaticClass(); // registered, for the reader to find by name
    // The root is a TTestMenu here so that it fits PopupMenu; in the OwnerIsTheRoot case the same
    // kind of reference finds a form and is refused. The third spelling is in lower case while the
    // root is named Menu, so the match must ignore case.
    const std::string stream = ObjectTextToBinary("object Menu: TTestMenu\n"
                                                  "  object S1: TTestSwitch\n"
                                                  "    PopupMenu = Owner\n  end\n"
                                                  "  object S2: TTestSwitch\n"
                                                  "    PopupMenu = .Owner\n  end\n"
                                                  "  object S3: TTestSwitch\n"
                                                  "    PopupMenu = menu.owner\n  end\n"
                                                  "end\n");
    TTestMenu menu(nullptr);
    ReadComponentFromStream(stream, &menu);
    // Ends the test on a wrong count, because the loop below indexes the components and casts each
    // to TTestSwitch.
    ASSERT_EQ(menu.ComponentCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<TTestSwitch*>(menu.Components(i))->PopupMenu(), &menu) << i;
}

namespace {
// Reads `stream` into a fresh form, expecting EReadError and nothing left behind.
std::string ReadError(const std::string& stream) {
    // A new form for each call keeps one failed read from influencing the next, which matters
    // where this is called in a loop.
    TTestForm form(nullptr);
    std::string message;
    try {
        ReadComponentFromStream(stream, &form);
        // FAIL() would not compile here, since it returns void from a function that returns a
        // string. ADD_FAILURE records the failure and goes on, and the caller gets an empty
        // message.
        ADD_FAILURE() << "no exception";
    } catch (const EReadError& e) {
        message = e.Message();
    }
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_TRUE(form.ComponentState().Empty());
    return message;
}
} // namespace

TEST(Reader, EveryTruncationIsAReadError) {
    std::string stream = ObjectTextToBinary(kForm);
    // Covers each length from 0 to one byte short of the whole; the whole stream is left out
    // because it reads without error.
    for (size_t length = 0; length < stream.size(); ++length)
        ReadError(stream.substr(0, length));
    // A cut at 60 falls among the properties of Switch1, past the root's own entry, so the message
    // must begin with the place. Errors in the signature or resource header have no component to
    // name and begin differently.
    EXPECT_EQ(ReadError(stream.substr(0, 60)).find("Error reading "), 0u);
}

// The reader's message says so too when the stream looks copied in text mode.
TEST(Reader, AStreamCopiedInTextModeIsRecognised) {
    // Names of 13 bytes and nil (13) are 0x0D bytes in the stream.
    std::string stream = ObjectTextToBinary("object Form1: TTestForm\n"
                                            "  object SwitchNumber1: TTestSwitch\n"
                                            "    Position = 3\n"
                                            "  end\n"
                                            "  object SwitchNumber2: TTestSwitch\n"
                                            "    PopupMenu = nil\n"
                                            "  end\n"
                                            "end\n");
    // Turns the three 0x0D bytes, two name lengths and the type byte of nil, into 0x0A, as a
    // text-mode copy would.
    std::replace(stream.begin(), stream.end(), '\r', '\n');
    std::string message = ReadError(stream);
    // With its length byte now 10 instead of 13, SwitchNumber1 is read as SwitchNumb, and the
    // left-over "er1" is taken for what follows the name. Hence the shortened name and the dot
    // after it.
    EXPECT_EQ(message.rfind("Error reading Form1.SwitchNumb.", 0), 0u) << message;
    EXPECT_NE(message.find("The file looks copied in text mode"), std::string::npos) << message;
    // The search runs on the altered stream, where the length byte before the first name is now a
    // line feed. Its offset is 33: 21 bytes up to the first child, then 12 for the class name
    // TTestSwitch with its length. The second name and nil are the 2 later ones.
    EXPECT_NE(message.find("it reads whole when the 0x0A at offset " +
                           std::to_string(stream.find("\nSwitchNumb")) + " and 2 later ones"),
              std::string::npos)
        << message;
}

TEST(Reader, MalformedBytesNameTheirPlace) {
    std::string stream = ObjectTextToBinary(kForm);
    // The value of Form1.Width (vaInt16) turned into an unknown type.
    size_t width = stream.find("Width") + 5;
    std::string badType = stream;
    // width is the offset just past the property name, where the type byte of the value stands.
    // 0x30 is the 48 in the message.
    badType[width] = char(0x30);
    EXPECT_EQ(ReadError(badType), "Error reading Form1.Width at offset " + std::to_string(width) +
                                      ": Invalid stream format: unknown value type 48");
    // Settings.Caption as a vaLString whose length runs past the end.
    size_t caption = stream.find("Settings.Caption") + 16;
    // The type byte 0x0C is followed by a length of four bytes, low byte first: F0 FF FF 7F is
    // 0x7FFFFFF0, or 2147483632. The data would start at caption + 5, which is the offset
    // reported, and "Hi" is the 2 bytes left.
    std::string longString = stream.substr(0, caption) + "\x0C\xF0\xFF\xFF\x7F" + "Hi";
    EXPECT_EQ(ReadError(longString),
              "Error reading Form1.Switch1.Settings.Caption at offset " +
                  std::to_string(caption + 5) +
                  ": Stream read error: unexpected end of stream (2147483632 bytes needed, 2 "
                  "left)");
    // Offsets count from the start of the file, its resource header included.
    std::string header = AddResourceHeader(stream, "TTestForm");
    // Taken as a difference, so the test does not depend on how long the header is for this class
    // name.
    size_t headerSize = header.size() - stream.size();
    std::string badTypeInFile = header;
    badTypeInFile[headerSize + width] = char(0x30);
    EXPECT_EQ(ReadError(badTypeInFile), "Error reading Form1.Width at offset " +
                                            std::to_string(headerSize + width) +
                                            ": Invalid stream format: unknown value type 48");
    // A resource header whose length runs past the end of the file.
    size_t length = header.find("\x30\x10") + 2;
    // Overwrites the highest of the four length bytes, stored low byte first. The lower three
    // still hold the stream's size, so the length becomes 0x7F000000 plus that size, and the
    // offset reported is that of the length field.
    header[length + 3] = char(0x7F);
    EXPECT_EQ(ReadError(header), "Invalid resource header at offset " + std::to_string(length) +
                                     ": length " + std::to_string(0x7F000000 + stream.size()) +
                                     " past the end of the file");
    // Differs from a good signature in its last character alone. No component has been entered
    // yet, so the message has no form name in it.
    EXPECT_EQ(ReadError("TPF1"), "Invalid stream format at offset 0: no TPF0 signature");
}

TEST(Reader, AbsurdNestingIsRefused) {
    std::string text = "object Form1: TTestForm\n";
    for (int i = 0; i < 300; ++i)
        text += "object S" + std::to_string(i) + ": TTestSwitch\n";
    for (int i = 0; i < 300; ++i)
        text += "end\n";
    text += "end\n";
    // The text parser refuses it too; build the stream by hand from one level.
    EXPECT_THROW(ObjectTextToBinary(text), EParserError);
    // One nested component in 14 bytes: the length 11, the 11 letters of TTestSwitch, an empty
    // name, and the end of an empty property list. The count must be given, as the string would
    // otherwise stop at the first zero byte.
    std::string open("\x0BTTestSwitch\x00\x00", 14);
    // "Form1" is a separate literal because F is a hexadecimal digit and would be read as part of
    // the escape \x05. The zero byte ends the root's property list, so children can follow.
    std::string stream = std::string("TPF0\x09TTestForm\x05") + "Form1" + '\0';
    for (int i = 0; i < 300; ++i)
        stream += open;
    // None of the 300 components is closed, so a reader without a depth limit would run into the
    // end of the stream and report that instead. Looking for this wording tells the two errors
    // apart.
    EXPECT_NE(ReadError(stream).find("nested too deeply"), std::string::npos);
}

// The reader takes components as deep as the converter and its check do, and no deeper.
TEST(Reader, NestsComponentsAsDeepAsTheConverter) {
    // Tests both sides of the limit. depth counts the components below the root; the root itself
    // is not included.
    for (int depth : {kMaxNesting, kMaxNesting + 1}) {
        std::string stream = std::string("TPF0\x09TTestForm\x05") + "Form1" + '\0';
        // Each component is the child of the one before it. The empty names let the same bytes be
        // repeated, where a repeated name would be refused as a duplicate.
        for (int i = 0; i < depth; ++i)
            stream += std::string("\x0BTTestSwitch\x00\x00", 14);
        // Closes the child lists: one zero byte for each nested component and one more for the
        // root. The stream is thus complete at both depths, and nesting is the one thing that can
        // make it fail.
        stream += std::string(size_t(depth) + 1, '\0');
        TTestForm form(nullptr);
        if (depth <= kMaxNesting) {
            // The check and the reader must agree on the limit, or a stream that passes the check
            // could still be refused on reading.
            EXPECT_NO_THROW(CheckFormStream(stream));
            EXPECT_NO_THROW(ReadComponentFromStream(stream, &form));
        } else {
            EXPECT_THROW(CheckFormStream(stream), EReadError);
            // Reads into a form of its own inside ReadError, which also verifies that the
            // components created before the limit was reached are gone.
            EXPECT_NE(ReadError(stream).find("nested too deeply"), std::string::npos);
        }
    }
}
