// Non-visual components keep the place a designer showed them at: Left and Top, or one
// DesignInfo, read from real forms and written back as they came.
#include "kt/classes/Classes.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/ValueReader.h"
#include "kt/forms/Forms.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace kt;
using namespace kt::testing_support;
namespace fs = std::filesystem;

namespace {

// A child of a form stream's root: where its bytes lie and the design position it stores.
struct Child {
    // begin and end are offsets into the stream, end being one past the last byte. left and top
    // stay 0 when the stream does not store them.
    std::string className, name;
    bool inherited = false;
    size_t begin = 0, end = 0;
    int left = 0, top = 0;
};

// Reads one whole entry: optional flags, class, name, the property list, then the list of
// children. Nested entries are read with a null child, so they are passed over and cannot
// overwrite what was recorded.
void SkipComponent(TValueReader& in, Child* child) {
    // A byte with 0xF in its high half holds flags in its low half. Any other byte is already the
    // length of the class name, such as 5 for TForm, and must stay unread.
    if ((in.PeekByte() & 0xF0) == 0xF0) {
        uint8_t flags = in.ReadByte() & 0x0F;
        if (child)
            child->inherited = flags & ffInherited;
        // With this flag an integer follows; it has to be consumed or the class name would be read
        // from the wrong place.
        if (flags & ffChildPos)
            in.ReadInteger();
    }
    std::string className = in.ReadShortString();
    std::string name = in.ReadShortString();
    if (child) {
        child->className = className;
        child->name = name;
    }
    while (!in.EndOfList()) {
        std::string prop = in.ReadShortString();
        // Compared without regard to case, as some forms write "left". Reading the integer
        // consumes the value, so SkipPayload must not run for it as well.
        if (child && (SameText(prop, "Left") || SameText(prop, "Top"))) {
            (SameText(prop, "Left") ? child->left : child->top) = int(in.ReadInteger());
            continue;
        }
        in.SkipPayload(in.ReadValueType());
    }
    while (!in.EndOfList())
        SkipComponent(in, nullptr);
}

// Steps over the root's own header and properties, then notes each direct child with the range of
// its bytes.
std::vector<Child> RootChildren(std::string_view stream) {
    TValueReader in(stream);
    in.ReadSignature();
    if ((in.PeekByte() & 0xF0) == 0xF0 && (in.ReadByte() & ffChildPos))
        in.ReadInteger();
    in.ReadShortString();
    in.ReadShortString();
    while (!in.EndOfList()) {
        in.ReadShortString();
        in.SkipPayload(in.ReadValueType());
    }
    std::vector<Child> children;
    while (!in.EndOfList()) {
        Child c;
        // Taken before the flags are read, so that the copied range is a complete entry.
        c.begin = in.Position();
        SkipComponent(in, &c);
        c.end = in.Position();
        children.push_back(c);
    }
    return children;
}

// A form holding only `component`, a component entry of a stream.
std::string FormWith(std::string_view component) {
    // The length is given because the literal contains a zero byte: 4 for the signature, 6 for the
    // class, 6 for the name and 1 that ends the property list make 17. The literal is split since
    // the F of Form1 would otherwise belong to the escape \x05. The last zero ends the list of
    // children.
    return std::string("TPF0\x05TForm\x05"
                       "Form1\x00",
                       17) +
           std::string(component) + '\0';
}

class DesignPosition : public HeadlessAppTest {};

} // namespace

// Every timer and popup menu of the real forms (as far as it is their own, not an ancestor's)
// reads with its position; what fails to read fails for a property of another kind.
TEST_F(DesignPosition, TimersAndPopupMenusOfRealFormsLoadWithTheirPlace) {
    std::set<std::string> loaded;
    int withPosition = 0;
    for (const char* folder : {"text", "binary"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(KT_CORPUS_DIR) / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string data(std::istreambuf_iterator<char>(in), {});
            // Text forms are converted, so both folders go on as the same kind of binary stream.
            std::string stream = DetectFormFormat(data) == TFormFormat::Binary
                                     ? std::string(FormStreamOf(data))
                                     : ObjectTextToBinary(data);
            for (const Child& c : RootChildren(stream)) {
                if ((c.className != "TTimer" && c.className != "TPopupMenu") || c.inherited)
                    continue;
                const std::string where = entry.path().filename().string() + ": " + c.name;
                SCOPED_TRACE(where);
                // Counted before loading, so components that fail to read below are included.
                withPosition += c.left != 0 || c.top != 0;
                TForm form(nullptr);
                // Each component is read alone in a fresh form, so that a property elsewhere in
                // the real form cannot make it fail.
                const std::string one =
                    FormWith(std::string_view(stream).substr(c.begin, c.end - c.begin));
                TReader reader(one);
                // The event handlers named in the real forms do not exist in a plain TForm.
                reader.SetSkipMissingMethods(true);
                try {
                    reader.ReadRootComponent(&form);
                } catch (const EReadError& e) {
                    // The dot and the space pick out the property's name in the message. Other
                    // failures are accepted, and the component is then missing from `loaded`.
                    for (const char* name : {".Left ", ".Top ", ".DesignInfo "})
                        EXPECT_EQ(e.Message().find(name), std::string::npos) << e.Message();
                    continue;
                }
                TComponent* component = form.FindComponent(c.name);
                ASSERT_NE(component, nullptr);
                EXPECT_EQ(component->DesignLeft(), c.left);
                EXPECT_EQ(component->DesignTop(), c.top);
                loaded.insert(where);
            }
        }
    }
    // Keeps the test from passing on an almost empty corpus or when positions are no longer found.
    EXPECT_GE(withPosition, 7);
    const std::set<std::string> expected = {
        "dc_foptionsfileassoc.lfm: pmActions",          "dc_foptionsfileassoc.lfm: pmCommands",
        "dc_foptionsfileassoc.lfm: pmPathHelper",       "dc_fsyncdirsdlg.lfm: Timer",
        "ged_dlgImportOperation.dfm: PopupMenu1",       "ged_tax_frmAnalytics_unit.dfm: Timer1",
        "inno_IDE.MainForm.dfm: CheckIfTerminatedTimer"};
    // Only these must have loaded; more may.
    for (const std::string& name : expected)
        EXPECT_TRUE(loaded.count(name)) << name;
}

// Written back as they came: Left and Top (when not 0), or the one DesignInfo; a control's
// Left and Top stay its published bounds, written once.
TEST_F(DesignPosition, IsWrittenBackAsItWasRead) {
    // Goes from stream to form and back to text, so what is compared has passed through the
    // components.
    auto writtenBack = [](const std::string& stream) {
        TForm form(nullptr);
        ReadComponentFromStream(stream, &form);
        return ObjectBinaryToText(WriteComponentToStream(&form));
    };
    std::string text = writtenBack(ObjectTextToBinary("object Form1: TForm\n"
                                                      "  object Timer1: TTimer\n"
                                                      "    Interval = 50\n"
                                                      "    left = 80\n"
                                                      "    Top = 192\n"
                                                      "  end\n"
                                                      "  object Menu1: TPopupMenu\n"
                                                      "    Top = 7\n"
                                                      "  end\n"
                                                      "  object Label1: TLabel\n"
                                                      "    Left = 5\n"
                                                      "  end\n"
                                                      "end\n"));
    EXPECT_NE(text.find("    Interval = 50\n    Left = 80\n    Top = 192\n  end"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Menu1: TPopupMenu\n    Top = 7\n  end"), std::string::npos) << text;
    // The first and the last occurrence are the same place, so the label's Left is not written a
    // second time as a design position.
    EXPECT_EQ(text.find("Left = 5"), text.rfind("Left = 5")) << text;
    // DesignInfo: Left in the low 16 bits, Top in the high.
    std::string stream = ObjectTextToBinary("object Form1: TForm\n"
                                            "  object Timer1: TTimer\n"
                                            "    DesignInfo = 12583000\n" // Top 192, Left 88
                                            "  end\n"
                                            "end\n");
    TForm form(nullptr);
    ReadComponentFromStream(stream, &form);
    TComponent* timer = form.FindComponent("Timer1");
    // 12583000 is 192 * 65536 + 88.
    EXPECT_EQ(timer->DesignLeft(), 88);
    EXPECT_EQ(timer->DesignTop(), 192);
    // The position must come back in the form it was read in, not turned into Left and Top.
    text = ObjectBinaryToText(WriteComponentToStream(&form));
    EXPECT_NE(text.find("Timer1: TTimer\n    DesignInfo = 12583000\n  end"), std::string::npos)
        << text;
}
