// Reading a form stream into a root: order of creation, loading state, events, references,
// Loaded; and what a malformed stream leaves behind.
#include "TestClasses.h"
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"

#include <gtest/gtest.h>

using namespace kt;
using namespace kt::test;

namespace {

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
    Log().clear();
    ReadComponentFromStream(ObjectTextToBinary(kForm), &form);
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
    for (TComponent* c : {(TComponent*)&form, (TComponent*)form.Switch1, (TComponent*)form.Menu1})
        EXPECT_TRUE(c->ComponentState().Empty()) << c->Name();

    form.Switch1->OnMouse()(form.Switch1, 7);
    EXPECT_EQ(form.calls.back(), "Mouse 7");
}

TEST(Reader, AcceptsTheResourceHeader) {
    TTestForm form(nullptr);
    std::string stream = ObjectTextToBinary(kForm);
    ReadComponentFromStream(AddResourceHeader(stream, "TTestForm"), &form);
    EXPECT_EQ(form.ComponentCount(), 3);
}

TEST(Reader, SkipsMissingMethodsOnlyWhenAsked) {
    const std::string stream = ObjectTextToBinary("object Form1: TTestForm\n"
                                                  "object Switch1: TTestSwitch\n"
                                                  "OnChange = Nope\nPosition = 3\nend\nend\n");
    TTestForm form(nullptr);
    TReader reader(stream);
    reader.SetSkipMissingMethods(true);
    reader.ReadRootComponent(&form);
    ASSERT_NE(form.Switch1, nullptr);
    EXPECT_FALSE(form.Switch1->OnChange().Assigned());
    EXPECT_EQ(form.Switch1->Position(), 3); // the properties after it are read

    // A method that exists but does not fit is still an error.
    TTestForm other(nullptr);
    const std::string wrongKind =
        ObjectTextToBinary("object Form1: TTestForm\nobject Switch1: TTestSwitch\nOnChange = "
                           "MouseHandler\nend\nend\n");
    TReader strict(wrongKind); // the reader keeps a view of the bytes
    strict.SetSkipMissingMethods(true);
    EXPECT_THROW(strict.ReadRootComponent(&other), EReadError);
}

struct BadForm {
    const char* name;
    const char* body; // children of Form1, or a whole form when it starts with "object"
    const char* message;
};

class ReaderRejects : public testing::TestWithParam<BadForm> {};

TEST_P(ReaderRejects, WithNamedErrorAndNothingLeft) {
    const BadForm& c = GetParam();
    std::string text = std::string(c.body).starts_with("object Form1")
                           ? c.body
                           : "object Form1: TTestForm\n" + std::string(c.body) + "\nend\n";
    TTestForm form(nullptr);
    try {
        ReadComponentFromStream(ObjectTextToBinary(text), &form);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.Switch1, nullptr);
    EXPECT_TRUE(form.ComponentState().Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderRejects,
    testing::Values(
        BadForm{"UnknownClass", "object X: TNoSuch\nend", "Class TNoSuch not found"},
        BadForm{"UnknownProperty", "object Switch1: TTestSwitch\nBogus = 1\nend",
                "Error reading Switch1.Bogus: Property Bogus does not exist"},
        BadForm{"UnknownNestedProperty",
                "object Switch1: TTestSwitch\nSettings.Font.Bogus = 1\nend",
                "Error reading Switch1.Settings.Font.Bogus: Property Bogus does not exist"},
        BadForm{"PathThroughNonObject", "object Switch1: TTestSwitch\nLeft.X = 1\nend",
                "Error reading Switch1.Left.X: Property Left does not exist"},
        BadForm{"WrongValueType", "object Switch1: TTestSwitch\nPosition = 'abc'\nend",
                "Error reading Switch1.Position: Invalid property value: an integer expected"},
        BadForm{"UnknownEnumName", "object Switch1: TTestSwitch\nSwitchMode = smFoo\nend",
                "Error reading Switch1.SwitchMode: Invalid property value: smFoo is not a "
                "TTestMode"},
        BadForm{"UnknownSetElement",
                "object Switch1: TTestSwitch\nSettings.Font.Style = [fsBold, fsWide]\nend",
                "Error reading Switch1.Settings.Font.Style: Invalid property value: fsWide is "
                "not a TFontStyle"},
        BadForm{"OutOfRange", "object Switch1: TTestSwitch\nCursor = 40000\nend",
                "Error reading Switch1.Cursor: Invalid property value: 40000 is out of range"},
        BadForm{"UnknownColorName", "object Switch1: TTestSwitch\nBackgroundColor = clNope\nend",
                "Error reading Switch1.BackgroundColor: Invalid property value: clNope is not a "
                "TColor"},
        BadForm{"UnknownMethod", "object Switch1: TTestSwitch\nOnChange = Nope\nend",
                "Error reading Switch1.OnChange: Method Nope not found in TTestForm"},
        BadForm{"MethodOfOtherSignature",
                "object Switch1: TTestSwitch\nOnChange = MouseHandler\nend",
                "Error reading Switch1.OnChange: Method MouseHandler does not fit the event"},
        BadForm{"UnresolvedReference", "object Switch1: TTestSwitch\nPopupMenu = Menu9\nend",
                "Error reading Switch1.PopupMenu: no component named Menu9"},
        BadForm{"ReferenceOfWrongClass",
                "object Switch1: TTestSwitch\nPopupMenu = Switch2\nend\n"
                "object Switch2: TTestSwitch\nend",
                "Error reading Switch1.PopupMenu: Switch2 is a TTestSwitch, not a TTestMenu"},
        BadForm{"FieldOfWrongClass",
                "object Switch1: TTestSwitch\nend\n"
                "object Switch2: TTestSwitch\nend\nobject Switch1: TTestMenu\nend",
                "Error reading Switch1: Field Switch1 is a TTestSwitch, not a TTestMenu"},
        BadForm{"InheritedWithoutAncestor", "inherited Nobody: TTestMenu\nend",
                "Error reading Nobody: Ancestor for 'Nobody' not found"},
        BadForm{"DefinedPropertyOfWrongType", "TextHeight = 'x'",
                "Error reading Form1.TextHeight: Invalid property value: integer expected"},
        BadForm{"DuplicateName", "object Extra: TTestSwitch\nend\nobject Extra: TTestSwitch\nend",
                "Error reading Extra: A component named Extra already exists"},
        BadForm{"SetterRaises",
                "object Switch1: TTestSwitch\nSettings.Caption = 'far too long'\nend",
                "Error reading Switch1.Settings.Caption: Caption too long"}),
    [](const testing::TestParamInfo<BadForm>& info) { return info.param.name; });

namespace {
// Reads `stream` into a fresh form, expecting EReadError and nothing left behind.
std::string ReadError(const std::string& stream) {
    TTestForm form(nullptr);
    std::string message;
    try {
        ReadComponentFromStream(stream, &form);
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
    for (size_t length = 0; length < stream.size(); ++length)
        ReadError(stream.substr(0, length));
    EXPECT_EQ(ReadError(stream.substr(0, 60)).find("Error reading "), 0u);
}

TEST(Reader, MalformedBytesNameTheirPlace) {
    std::string stream = ObjectTextToBinary(kForm);
    // The value of Form1.Width (vaInt16) turned into an unknown type.
    size_t width = stream.find("Width") + 5;
    std::string badType = stream;
    badType[width] = char(0x30);
    EXPECT_EQ(ReadError(badType),
              "Error reading Form1.Width: Invalid stream format: unknown value type 48 at offset " +
                  std::to_string(width));
    // Settings.Caption as a vaLString whose length runs past the end.
    size_t caption = stream.find("Settings.Caption") + 16;
    std::string longString = stream.substr(0, caption) + "\x0C\xF0\xFF\xFF\x7F" + "Hi";
    EXPECT_EQ(ReadError(longString)
                  .rfind("Error reading Switch1.Settings.Caption: Stream read "
                         "error",
                         0),
              0u);
    // A resource header whose length runs past the end of the file.
    std::string header = AddResourceHeader(stream, "TTestForm");
    header[header.find("\x30\x10") + 5] = char(0x7F);
    EXPECT_EQ(ReadError(header), "Invalid resource header: length past the end of the file");
    EXPECT_EQ(ReadError("TPF1"), "Invalid stream format: no TPF0 signature");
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
    std::string open("\x0BTTestSwitch\x00\x00", 14);
    std::string stream = std::string("TPF0\x09TTestForm\x05") + "Form1" + '\0';
    for (int i = 0; i < 300; ++i)
        stream += open;
    EXPECT_NE(ReadError(stream).find("nested too deeply"), std::string::npos);
}
