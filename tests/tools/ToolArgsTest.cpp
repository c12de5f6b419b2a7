// The three tools' command lines: --help lists every option and exits 0, --version names the
// release, the man page tells every option the help does, and a bad command line (an option
// given twice, a position outside the mode, an output whose name says another format) is
// exit code 2 with one line that says what is wrong, and writes nothing.
#include "kt/classes/FormConvert.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace kt::testing_support;
namespace fs = std::filesystem;

namespace {

// A plain substring test, so an expected message can leave out the parts that vary, such as the
// test folder's path.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// `name` serves twice: it is the test's name suffix, where googletest takes only letters, digits
// and underscores, and with each '_' turned into '-' it is the name that the tool prints and that
// its man page bears.
struct Tool {
    const char* name;
    const char* program;
};

const Tool kTools[] = {{"formconv", KT_FORMCONV},
                       {"switch_render", KT_SWITCH_RENDER},
                       {"form_render", KT_FORM_RENDER}};

// The options a text names: every "--word" and "-o".
std::set<std::string> OptionsIn(const std::string& text) {
    std::set<std::string> options;
    // The standard regex has no lookbehind, so group 1 takes the character before the option and
    // group 2 the option alone. That character may be neither a word character nor '-', which
    // keeps the "-o" inside a hyphenated word out. The closing \b keeps "-only" from counting as
    // "-o". From "[-o FILE]" the set gets "-o"; "-h" is not collected at all.
    const std::regex option(R"((^|[^\w-])(--[a-z]+|-o)\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert((*it)[2]);
    return options;
}

// A man page's text with its escapes of the minus sign undone.
std::string ManText(const std::string& tool) {
    // `tool` is the hyphenated name, so the page read for switch_render is switch-render.1.
    std::string text = ReadWhole(fs::path(KT_MAN_DIR) / (tool + ".1"));
    // Each pass shortens the text by one backslash, so the loop ends: "\-\-help" becomes "-\-help"
    // or the like and then "--help". Without this OptionsIn would find no option written with
    // escapes.
    for (size_t at; (at = text.find("\\-")) != std::string::npos;)
        text.replace(at, 2, "-");
    return text;
}

// googletest finds this overload through the namespace of Tool, and prints the name in its
// messages instead of the bytes of the two pointers.
void PrintTo(const Tool& tool, std::ostream* os) {
    *os << tool.name;
}

class ToolCommandLine : public ToolFolderTest, public testing::WithParamInterface<Tool> {};

TEST_P(ToolCommandLine, HelpVersionAndManPage) {
    const Tool tool = GetParam();
    std::string name = tool.name;
    // From "switch_render" to "switch-render"; "formconv" stays as it is.
    std::replace(name.begin(), name.end(), '_', '-');

    // OptionsIn passes over "-h", so this loop is what holds the short form to the same behaviour
    // as "--help".
    for (const char* help : {"--help", "-h"}) {
        const ToolRun run = RunTool(tool.program, {help}, dir);
        EXPECT_EQ(run.exitCode, 0) << run.Describe();
        EXPECT_TRUE(run.err.empty()) << run.err;
        // rfind with position 0 looks at the start only, so the usage line must open the output.
        EXPECT_EQ(run.out.rfind("usage: " + name + " ", 0), 0u) << run.out;
    }
    const ToolRun help = RunTool(tool.program, {"--help"}, dir);
    const std::set<std::string> options = OptionsIn(help.out);
    // Guards the comparisons below: were no options recognised in the help, a page without any
    // would match it.
    EXPECT_TRUE(options.count("--help") && options.count("--version")) << help.out;

    const ToolRun version = RunTool(tool.program, {"--version"}, dir);
    EXPECT_EQ(version.exitCode, 0) << version.Describe();
    // The whole output is compared, with the version joined in as a string literal when the test
    // is compiled.
    EXPECT_EQ(version.out, name + " (ktRotarySwitch) " KT_PROJECT_VERSION "\n");

    // The page tells every option that the help lists, and no other.
    const std::string page = ManText(name);
    // Fatal, so that an empty page is reported by name and not as a run of mismatches.
    ASSERT_FALSE(page.empty()) << "no man page for " << name;
    EXPECT_EQ(page.rfind(".TH ", 0), 0u);
    EXPECT_EQ(OptionsIn(page), options) << name;
    // The page carries the release too, so it has to change together with KT_PROJECT_VERSION.
    EXPECT_TRUE(Has(page, "ktRotarySwitch " KT_PROJECT_VERSION)) << name;
    // Every option of the help has an entry of its own under OPTIONS: a tag after ".TP".
    std::string tags;
    // The search resumes at `at + 1`, not after the match, because the newline that ends one ".TP"
    // line can also begin the next match.
    for (size_t at = page.find("\n.TP\n"); at != std::string::npos;
         at = page.find("\n.TP\n", at + 1)) {
        // "\n.TP\n" is 5 characters long, so `start` is the first character of the tag line. If
        // that line is the last and has no newline, find gives npos and substr takes the rest of
        // the page.
        const size_t start = at + 5;
        tags += page.substr(start, page.find('\n', start) - start) + "\n";
    }
    // Stricter than the comparison of the whole page: an option mentioned only in running text
    // passes there and fails here.
    EXPECT_EQ(OptionsIn(tags), options) << name;
}

// With the prefix left empty, the names read like HelpVersionAndManPage/formconv.
INSTANTIATE_TEST_SUITE_P(, ToolCommandLine, testing::ValuesIn(kTools),
                         [](const testing::TestParamInfo<Tool>& info) { return info.param.name; });

// A refused command line. "@" stands for a text form in the test's folder, "#" for its binary
// stream, "~name" for a file name in the folder.
struct Refusal {
    // Becomes the test's name, so it must be unique in the list and hold only letters, digits and
    // underscores.
    const char* name;
    const char* program;
    std::vector<std::string> args;
    // A part of the expected error line, not all of it.
    const char* message;
};

const std::vector<std::string> kSwitch{"--width", "40", "--height", "70", "--mode", "decimal"};

// Appends to a decimal switch of 40 x 70. Since a repeated option is itself refused, a case that
// needs another mode spells out its whole command line, while WidthTwice gets its second "--width"
// just by adding one.
std::vector<std::string> Switch(std::vector<std::string> more) {
    std::vector<std::string> args = kSwitch;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

void PrintTo(const Refusal& refusal, std::ostream* os) {
    *os << refusal.name;
}

class ToolRefusal : public ToolFolderTest, public testing::WithParamInterface<Refusal> {};

TEST_P(ToolRefusal, ExitsWithTwoAndWritesNothing) {
    const Refusal& c = GetParam();
    const std::string form = "object Form1: TForm1\nend\n";
    // Both inputs are written for every case, used or not, so that the folder's expected contents
    // at the end are the same for all.
    WriteWhole(dir / "form.txt", form);
    WriteWhole(dir / "form.dfm", kt::ObjectTextToBinary(form));
    std::vector<std::string> args;
    // "@" and "#" count only as whole arguments, "~" as a first character: "~s.png/x" becomes
    // s.png/x in the test's folder, where the extension belongs to the parent and not to the file.
    // Others, such as "-1", pass unchanged.
    for (const std::string& a : c.args)
        args.push_back(a == "@"      ? (dir / "form.txt").string()
                       : a == "#"    ? (dir / "form.dfm").string()
                       : a[0] == '~' ? (dir / a.substr(1)).string()
                                     : a);
    const ToolRun run = RunTool(c.program, args, dir);
    // 2 marks a bad command line, apart from the 1 that the tools give when a file cannot be read
    // or written.
    EXPECT_EQ(run.exitCode, 2) << run.Describe();
    EXPECT_TRUE(Has(run.err, c.message)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    // Any output or leftover temporary file would show as a third entry.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"form.dfm", "form.txt"}));
}

// Most switch cases are valid but for one fault, so that the message can be pinned to it.
// RenderOutputTwice mixes "--output" with "-o": both spellings count as one option, reported under
// the long name.
INSTANTIATE_TEST_SUITE_P(
    , ToolRefusal,
    testing::Values(
        // switch-render
        Refusal{"DecimalPosition12", KT_SWITCH_RENDER,
                Switch({"--position", "12", "--output", "~s.png"}),
                "--position must be 0 to 9 for a decimal switch, not 12"},
        Refusal{"HexadecimalPosition16",
                KT_SWITCH_RENDER,
                {"--mode", "hexadecimal", "--width", "30", "--height", "50", "--position", "16",
                 "--output", "~s.png"},
                "--position must be 0 to 15 for a hexadecimal switch, not 16"},
        Refusal{"NegativePosition", KT_SWITCH_RENDER,
                Switch({"--position", "-1", "--output", "~s.png"}), "must be 0 to 9"},
        Refusal{"SwitchAsJpeg", KT_SWITCH_RENDER, Switch({"--position", "7", "--output", "~s.jpg"}),
                "--output must name a .png file, not"},
        Refusal{"SwitchWithoutExtension", KT_SWITCH_RENDER,
                Switch({"--position", "7", "--output", "~s"}), "--output must name a .png file"},
        Refusal{"PngInAFolderName", KT_SWITCH_RENDER,
                Switch({"--position", "7", "--output", "~s.png/x"}), "must name a .png file"},
        Refusal{"GalleryAsBmp",
                KT_SWITCH_RENDER,
                {"--gallery", "--output", "~g.bmp"},
                "--output must name a .png file"},
        Refusal{"IconAsBmp",
                KT_SWITCH_RENDER,
                {"--icon", "--output", "~i.bmp"},
                "--output must name a .ico or .png file"},
        Refusal{"WidthTwice", KT_SWITCH_RENDER,
                Switch({"--width", "30", "--position", "7", "--output", "~s.png"}),
                "--width is given twice"},
        Refusal{"OutputTwice", KT_SWITCH_RENDER,
                Switch({"--position", "7", "--output", "~a.png", "--output", "~b.png"}),
                "--output is given twice"},
        Refusal{"GalleryTwice",
                KT_SWITCH_RENDER,
                {"--gallery", "--gallery", "--output", "~g.png"},
                "--gallery is given twice"},
        Refusal{"GalleryWithASize",
                KT_SWITCH_RENDER,
                {"--gallery", "--width", "40", "--output", "~g.png"},
                "--width does not go with --gallery"},
        Refusal{"IconWithAMode",
                KT_SWITCH_RENDER,
                {"--icon", "--mode", "decimal", "--output", "~i.ico"},
                "--mode does not go with --icon"},
        // formconv
        Refusal{
            "OutTwice", KT_FORMCONV, {"@", "-o", "~a.dfm", "-o", "~b.dfm"}, "-o is given twice"},
        Refusal{"HeaderTwice",
                KT_FORMCONV,
                {"@", "--header", "--header", "-o", "~a.dfm"},
                "--header is given twice"},
        Refusal{"CheckTwice", KT_FORMCONV, {"--check", "@", "--check"}, "--check is given twice"},
        Refusal{"TwoFiles", KT_FORMCONV, {"@", "#"}, "one FILE only"},
        Refusal{"CheckWithOutput",
                KT_FORMCONV,
                {"--check", "@", "-o", "~a.dfm"},
                "--check writes nothing"},
        Refusal{"HeaderForABinaryStream",
                KT_FORMCONV,
                {"#", "--header", "-o", "~a.txt"},
                "--header is for text input"},
        // form-render
        Refusal{"RenderOutputTwice",
                KT_FORM_RENDER,
                {"@", "--output", "~a.png", "-o", "~b.png"},
                "--output is given twice"},
        Refusal{"RenderTwoFiles", KT_FORM_RENDER, {"@", "#"}, "one form FILE only"},
        Refusal{"RenderAsJpeg",
                KT_FORM_RENDER,
                {"@", "--output", "~form.jpg"},
                "--output must name a .png file"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// What is written in place has no name to tell its format: a device is taken as it is.
TEST(ToolOutputNames, ADeviceNeedsNoExtension) {
    // No fixture is needed, as the output goes to the device; the folder is only handed to
    // RunTool.
    const fs::path scratch = fs::temp_directory_path();
    // 15 is the highest position of a hexadecimal switch, so the accepted end of the range is
    // covered as well.
    ToolRun run = RunTool(KT_SWITCH_RENDER,
                          {"--width", "10", "--height", "20", "--mode", "hexadecimal", "--position",
                           "15", "--output", "/dev/null"},
                          scratch);
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    // For a named file "--icon" wants .ico or .png; /dev/null has neither and is still accepted.
    run = RunTool(KT_SWITCH_RENDER, {"--icon", "--output", "/dev/null"}, scratch);
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
}

} // namespace
