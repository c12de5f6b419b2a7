// form-render as a program: the demo's form drawn as the demo window shows it, from each kind
// of form file, and what it answers to files and arguments it cannot use.
#include "Unit2.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/FormStream.h"
#include "support/BitmapTesting.h"
#include "support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the tool runs
// with the test's own environment.
extern char** environ;

using namespace kt;
namespace fs = std::filesystem;

namespace {

struct ToolRun {
    // Stays -1 when the tool could not be started, and is -1 too when a signal ended it, so it
    // cannot be mistaken for an exit code the tool chose.
    int exitCode = -1;
    std::string err;
};

// Reads in binary mode so that no byte is changed. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& data) {
    // The temporary stream closes at the end of this statement, so the data is written out before
    // a tool is started on the file.
    std::ofstream(path, std::ios::binary) << data;
}

// A folder of its own per test, removed afterwards.
class ToolTest : public testing_support::HeadlessAppTest {
protected:
    void SetUp() override {
        HeadlessAppTest::SetUp();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Names of parameterized tests contain slashes, as in "Files/FormRenderDrawsTheDemo". They
        // become underscores so that the test's folder is one level deep; TearDown relies on this
        // when it removes the parent.
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        // The process id keeps test programs running at the same time apart. What an earlier
        // process with the same id left is removed first.
        dir = fs::temp_directory_path() / ("form-render-test-" + std::to_string(getpid())) / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir.parent_path());
        HeadlessAppTest::TearDown();
    }

    // Runs form-render with `args`; its standard error goes to a file read back.
    ToolRun Run(const std::vector<std::string>& args) {
        // The argv pointers lead into these strings, so the vector must be complete before they
        // are taken and must outlive the spawn.
        std::vector<std::string> all{KT_FORM_RENDER};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Lies beside the test's folder and not in it, because tests count the entries of that
        // folder.
        const fs::path errFile = dir.parent_path() / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opens the file as descriptor 2 in the child. O_TRUNC starts it empty, so a second run
        // does not show the messages of the first.
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        ToolRun run;
        // posix_spawn returns 0 on success and does not search PATH, so KT_FORM_RENDER has to be a
        // path to the program.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.err = ReadText(errFile);
        return run;
    }

    // The demo window as SwitchDemo shows it, drawn on the headless platform in this process.
    void DemoWindowPixels(TBitmap& b) {
        Application->CreateForm(Form2);
        ShowAndPump(Form2);
        // A view of the window's pixels with its own stride. The rows are copied one by one, three
        // bytes to a pixel, since the bitmap's rows may be laid out at another distance.
        const PixelView pixels = platform->Pixels(Window(Form2));
        b.SetPixelFormat(pf24bit);
        b.SetSize(pixels.Width, pixels.Height);
        for (int y = 0; y < pixels.Height; ++y)
            std::memcpy(b.ScanLine(y), pixels.Data + size_t(y) * pixels.Stride,
                        size_t(pixels.Width) * 3);
        // Clears the global pointer, so that the next case in this process does not start with
        // this case's form.
        Form2 = nullptr;
    }

    fs::path dir;
};

// The demo's form in each kind of file the tool reads.
struct FormFile {
    const char* name;
    // Makes the file's bytes from the demo form's text. A plain function pointer is enough, as the
    // lambdas in the table capture nothing.
    std::string (*contents)(const std::string& text);
    bool defaultOutput; // no --output: the picture goes beside the file as NAME.png
};

// GoogleTest calls this to show a parameter in its messages; without it the struct would be
// printed as raw bytes.
void PrintTo(const FormFile& c, std::ostream* os) {
    *os << c.name;
}

class FormRenderDrawsTheDemo : public ToolTest, public testing::WithParamInterface<FormFile> {};

// Writes the form in the case's format, runs the tool on it and compares the picture, pixel by
// pixel, with the same form drawn in this process.
TEST_P(FormRenderDrawsTheDemo, AsTheDemoWindowShowsIt) {
    const FormFile& c = GetParam();
    const fs::path form = dir / (std::string(c.name) + ".dfm");
    WriteText(form, c.contents(ReadText(KT_DEMO_FORM)));
    // The default picture shares its folder with the form, so two entries are expected there at
    // the end. A named one gets a folder of its own, where it must be the only entry.
    const fs::path picture =
        c.defaultOutput ? dir / (std::string(c.name) + ".png") : dir / "out" / "picture.png";
    fs::create_directories(picture.parent_path());
    std::vector<std::string> args{form.string()};
    if (!c.defaultOutput)
        args.insert(args.end(), {"--output", picture.string()});

    const ToolRun run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    TBitmap rendered;
    rendered.LoadFromFile(picture.string());
    TBitmap expected;
    DemoWindowPixels(expected);
    // The sizes are asserted first, so that pixels are compared only between pictures of equal
    // size.
    ASSERT_EQ(rendered.Width(), expected.Width());
    ASSERT_EQ(rendered.Height(), expected.Height());
    EXPECT_TRUE(testing_support::SamePixels(expected, rendered));
    // Only the picture was left beside the form: no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(picture.parent_path()), {}),
              c.defaultOutput ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FormRenderDrawsTheDemo,
    testing::Values(FormFile{"text", [](const std::string& t) { return t; }, true},
                    FormFile{"binary", [](const std::string& t) { return ObjectTextToBinary(t); },
                             false},
                    FormFile{"resource",
                             [](const std::string& t) {
                                 // The resource header carries the root's class name, which is
                                 // read back from the binary stream and not from the text.
                                 const std::string stream = ObjectTextToBinary(t);
                                 return AddResourceHeader(stream, RootClassName(stream));
                             },
                             false}),
    [](const testing::TestParamInfo<FormFile>& info) { return info.param.name; });

struct Refusal {
    const char* name;
    const char* form;              // written to form.dfm when set
    std::vector<std::string> args; // "@" stands for the form's path, "~" for the folder
    // In these cases 1 means that a file could not be read, understood or written, and 2 that the
    // command line itself was wrong.
    int exitCode;
    const char* message; // a part of the one line on standard error
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class FormRenderRefuses : public ToolTest, public testing::WithParamInterface<Refusal> {};

TEST_P(FormRenderRefuses, WithOneLineAndItsExitCode) {
    const Refusal& c = GetParam();
    if (c.form)
        WriteText(dir / "form.dfm", c.form);
    std::vector<std::string> args;
    // "@" must be the whole argument, while "~" is a prefix: "~nowhere.dfm" becomes nowhere.dfm in
    // the test's folder. Other arguments pass unchanged.
    for (const std::string& a : c.args)
        args.push_back(a == "@"             ? (dir / "form.dfm").string()
                       : a.starts_with("~") ? (dir / a.substr(1)).string()
                                            : a);

    const ToolRun run = Run(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The picture would go here by default, so a refused form must not have left one.
    EXPECT_FALSE(fs::exists(dir / "form.png"));
}

// The button's offset of 18 in the expected message counts bytes of the binary stream, not of this
// text: 4 for the signature, 7 for "TForm1" and 6 for "Form1" with their length bytes, and 1 that
// ends the form's empty property list.
const char* const kButtonForm = "object Form1: TForm1\n"
                                "  object Button1: TButton\n"
                                "    Caption = 'OK'\n"
                                "  end\n"
                                "end\n";

// The cases with exit code 2 name a.dfm, which does not exist, or no file at all. Their messages
// show that the arguments are judged before a file is opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormRenderRefuses,
    testing::Values(
        Refusal{"UnknownClass",
                kButtonForm,
                {"@"},
                1,
                "form.dfm: Error reading Form1.Button1 at offset 18: Class TButton not found"},
        Refusal{"MissingFile", nullptr, {"~nowhere.dfm"}, 1, "nowhere.dfm: cannot open"},
        Refusal{"NotAForm", "PNG", {"@"}, 1, "not a form file"},
        Refusal{"BadProperty",
                "object Form1: TForm1\n  object P: TktRotarySwitchPanel\n"
                "    PanelParams.BorderStyle = bsWavy\n  end\nend\n",
                {"@"},
                1,
                "Error reading Form1.P.PanelParams.BorderStyle at offset "},
        Refusal{"OutputFolderMissing",
                "object Form1: TForm1\nend\n",
                {"@", "--output", "~no/such/folder.png"},
                1,
                "folder.png: cannot write"},
        Refusal{"NoFile", nullptr, {}, 2, "a form FILE is required"},
        Refusal{"OutputWithoutName", nullptr, {"~a.dfm", "--output"}, 2, "--output needs"},
        Refusal{"UnknownOption", nullptr, {"~a.dfm", "--scale", "2"}, 2, "unknown argument"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// --placeholders: a control of a class the toolkit lacks is a frame at its bounds, labelled
// with its name and class, and what it holds is drawn inside it; without it, an error.
TEST_F(ToolTest, PlaceholdersStandForClassesTheToolkitLacks) {
    WriteText(dir / "form.dfm", "object Form1: TForm1\n"
                                "  ClientWidth = 200\n"
                                "  ClientHeight = 100\n"
                                "  Color = clWhite\n"
                                "  object Panel1: TPanel\n"
                                "    Left = 10\n"
                                "    Top = 20\n"
                                "    Width = 150\n"
                                "    Height = 60\n"
                                "    Caption = 'not drawn'\n"
                                "    Font.Height = -20\n"
                                "    object Label1: TLabel\n"
                                "      Left = 5\n"
                                "      Top = 30\n"
                                "      Caption = 'inside'\n"
                                "    end\n"
                                "  end\n"
                                "  object DataSource1: TDataSource\n"
                                "    Left = 100\n"
                                "    Top = 5\n"
                                "  end\n"
                                "end\n");
    const std::string form = (dir / "form.dfm").string(), png = (dir / "form.png").string();
    ToolRun run = Run({form});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Class TPanel not found"), std::string::npos) << run.err;
    run = Run({form, "--placeholders"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    TBitmap b;
    b.LoadFromFile(png);
    ASSERT_EQ(b.Width(), 200);
    auto pixel = [&b](int x, int y) {
        const uint8_t* p = b.ScanLine(y) + 3 * x;
        return RGB(p[2], p[1], p[0]);
    };
    const TColor frame = ColorToRGB(clGrayText), face = ColorToRGB(clBtnFace);
    for (auto [x, y] : {std::pair{10, 20}, {159, 20}, {10, 79}, {159, 79}, {80, 79}})
        EXPECT_EQ(pixel(x, y), frame) << x << "," << y;
    EXPECT_EQ(pixel(9, 20), clWhite);
    EXPECT_EQ(pixel(160, 79), clWhite);
    // The label "Panel1: TPanel" in its top rows, the child label further down, face between.
    auto inked = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 11; x < 159; ++x)
                n += pixel(x, y) != face;
        return n;
    };
    EXPECT_GT(inked(21, 36), 20);
    EXPECT_GT(inked(50, 64), 10);
    EXPECT_EQ(inked(64, 79), 0);
    // A component that is no control has no bounds: nothing shows where it sat.
    EXPECT_EQ(pixel(100, 5), clWhite);
    EXPECT_EQ(pixel(101, 6), clWhite);
}

// A target that cannot be replaced (a folder) stays as it was, and so does the folder that
// holds it: nothing written there is left behind.
TEST_F(ToolTest, AFailedWriteLeavesTheTargetAndItsFolderAlone) {
    WriteText(dir / "form.dfm", "object Form1: TForm1\nend\n");
    fs::create_directory(dir / "taken.png");
    // A file inside makes the folder's loss visible, and a folder that is not empty cannot be
    // replaced by a rename.
    WriteText(dir / "taken.png" / "inside", "kept");

    const ToolRun run =
        Run({(dir / "form.dfm").string(), "--output", (dir / "taken.png").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("taken.png: cannot write"), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(dir / "taken.png" / "inside"), "kept");
    // The two entries are form.dfm and taken.png; a leftover temporary file would be a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2);
}

} // namespace
