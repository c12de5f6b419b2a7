// Forms read from form files at run time (CreateFormFromFile) and form resources behind a
// resource header.
#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Exceptions.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/FormStream.h"
#include "kt/forms/Forms.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace kt;

namespace {

// A form class with two controls, a click counter and a handler is filled from the same
// description in several wrappings: text, binary stream, and stream behind a resource header, from
// a file or a registered resource. The class information ties the names in the description to the
// members, so reading sets the pointers and binds the event. Good input must give the same form
// each time; bad input must raise the expected error and leave the application without forms. The
// fixture writes the files to a directory of its own and removes it afterwards.
class TFileForm : public TForm {
    KT_CLASS(TFileForm, TForm)
public:
    using TForm::TForm;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    int clicks = 0;
    void Label1Click(TObject*) { ++clicks; }
};

// The strings are what the reader looks up, so they must match the names in kFormText. The static
// is built once, on first use, and keeps the returned reference valid.
const TClassInfo& TFileForm::StaticClass() {
    static const auto info = TClassBuilder<TFileForm>("TFileForm")
                                 .Field("Label1", &TFileForm::Label1)
                                 .Field("Edit1", &TFileForm::Edit1)
                                 .Method("Label1Click", &TFileForm::Label1Click)
                                 .Build();
    return *info;
}

const char* const kFormText = R"(object FileForm: TFileForm
  Left = 10
  Caption = 'From a file'
  object Label1: TLabel
    Left = 8
    Top = 8
    Caption = 'Name'
    OnClick = Label1Click
  end
  object Edit1: TEdit
    Left = 8
    Top = 40
    Width = 100
    TabOrder = 0
  end
end
)";

class FormFiles : public testing_support::HeadlessAppTest {
protected:
    void TearDown() override {
        HeadlessAppTest::TearDown();
        UnregisterResource("TFILEFORM");
        std::filesystem::remove_all(m_dir);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(m_dir);
        const std::string path = m_dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static void ExpectTheForm(TFileForm* form) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Caption(), "From a file");
        EXPECT_EQ(form->Left(), 10);
        ASSERT_NE(form->Label1, nullptr);
        EXPECT_EQ(form->Label1->Caption(), "Name");
        ASSERT_NE(form->Edit1, nullptr);
        EXPECT_EQ(form->Edit1->Top(), 40);
        form->Label1->OnClick(form->Label1); // bound by name to the form's method
        EXPECT_EQ(form->clicks, 1);
        // Holds only if no earlier form is still alive, so a test that makes several must destroy
        // each before the next.
        EXPECT_EQ(Application->MainForm(), form);
    }
    // Expects `fileName` to be refused with `message`, before or after a form was made, and
    // no form to be left.
    template <class E> void ExpectRefused(const std::string& fileName, const std::string& message) {
        TFileForm* form = reinterpret_cast<TFileForm*>(1);
        try {
            Application->CreateFormFromFile(fileName, form);
            ADD_FAILURE() << fileName << " was read";
        } catch (const E& e) {
            // Only the beginning is compared, so a caller can leave out a tail such as the
            // system's reason or a parser's position. An exception of another type is not caught
            // here and fails the test.
            EXPECT_EQ(e.Message().substr(0, message.size()), message);
        }
        EXPECT_EQ(Application->ComponentCount(), 0);
        EXPECT_EQ(Application->MainForm(), nullptr);
    }

    // The process id keeps test programs running at the same time out of each other's files. The
    // directory itself appears with the first Write.
    std::string m_dir = testing::TempDir() + "/kt-form-files-" + std::to_string(getpid());
};

} // namespace

TEST_F(FormFiles, TextBinaryAndResourceHeaderReadTheSame) {
    const std::string stream = ObjectTextToBinary(kFormText);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.dfm", kFormText},
        {"binary.dfm", stream},
        {"header.dfm", AddResourceHeader(stream, "TFILEFORM")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFileForm* form = nullptr;
        Application->CreateFormFromFile(Write(c.name, c.bytes), form);
        ExpectTheForm(form);
        // Whatever the wrapping, the reader hands back the bare binary stream: text is converted
        // and a resource header is stripped.
        EXPECT_EQ(ReadFormFile(m_dir + "/" + c.name), stream);
        Application->DestroyForms();
    }
}

TEST_F(FormFiles, ResourceWithAHeaderIsRead) {
    // Static because the resource is registered by pointer and stays registered until TearDown,
    // after the test's locals are gone.
    static const std::string data = AddResourceHeader(ObjectTextToBinary(kFormText), "TFILEFORM");
    RegisterResource("TFileForm", reinterpret_cast<const unsigned char*>(data.data()), data.size());
    TFileForm* form = nullptr;
    Application->CreateForm(form);
    ExpectTheForm(form);
}

TEST_F(FormFiles, BadFilesAreRefusedWithTheirNameAndLeaveNoForm) {
    const std::string missing = m_dir + "/missing.dfm";
    ExpectRefused<Exception>(missing, "cannot read " + missing + ": No such file or directory");
    const std::string notAForm = Write("notes.txt", "neither text form nor stream\n");
    ExpectRefused<Exception>(notAForm, notAForm + " is not a form file");
    // Writing notes.txt has created the directory by now, so this tries to read a directory, not a
    // missing path.
    ExpectRefused<Exception>(m_dir, "cannot read " + m_dir);
    const std::string unparsed = Write("unparsed.dfm", "object FileForm: TFileForm\n  Left = \n");
    ExpectRefused<EParserError>(unparsed, unparsed + ": ");
    std::string truncated = AddResourceHeader(ObjectTextToBinary(kFormText), "TFILEFORM");
    // The 20 bytes left still begin like a resource, so the error is about the header and not the
    // general "is not a form file".
    truncated.resize(20);
    const std::string header = Write("header.dfm", truncated);
    ExpectRefused<EReadError>(header, header + ": Invalid resource header");
    // Read, but not into this form: a property the class does not have.
    const std::string wrong = Write("wrong.dfm", "object FileForm: TFileForm\n  Bogus = 1\nend\n");
    // This text parses, so the error comes only while the properties are being set on a form
    // already made. That form must be gone again.
    ExpectRefused<EReadError>(wrong, "");
}

TEST_F(FormFiles, ALargerFileThanAnyFormIsRefused) {
    const std::string path = Write("huge.dfm", "");
    // Grows the empty file to one byte over the limit without writing the content out.
    std::filesystem::resize_file(path, kMaxFormFileBytes + 1);
    ExpectRefused<Exception>(path, path + " is larger than 64 MiB");
}
