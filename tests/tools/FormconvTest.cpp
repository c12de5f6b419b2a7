// formconv as a program: what it reads (folders, endless devices and pipes, files beyond its
// size limit), that every write it makes is checked, to files, devices, FIFOs and standard
// output, and what it says about forms that it cannot read or write as text.
#include "kt/classes/Extended.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/FormStream.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace kt::testing_support;
namespace fs = std::filesystem;

namespace {

// The limit documented in the README.
constexpr uintmax_t kLimit = uintmax_t(64) << 20;

// The tools' memory is capped to show that they read in bounded memory; under AddressSanitizer,
// which reserves terabytes of address space, only the time limit is kept.
#if KT_TOOLS_SANITIZED
constexpr rlim_t kAddressSpace = 0;
#else
constexpr rlim_t kAddressSpace = rlim_t(1) << 30;
#endif

// A form whose binary stream is well under 1 KiB, so that it sits in a stream's buffer until
// the end.
const std::string kSmallForm = "object Form1: TForm1\n"
                               "  Caption = 'Small'\n"
                               "end\n";

class Formconv : public ToolFolderTest {
protected:
    ToolRun Convert(const std::vector<std::string>& args, const ToolOptions& options = {}) {
        return RunTool(KT_FORMCONV, args, dir, options);
    }
    fs::path SmallForm() {
        const fs::path form = dir / "form.txt";
        WriteWhole(form, kSmallForm);
        return form;
    }
};

int Lines(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(Formconv, ConvertsBothWays) {
    const std::string binary = kt::ObjectTextToBinary(kSmallForm);
    ASSERT_LT(binary.size(), 1024u);
    ToolRun run = Convert({SmallForm().string(), "-o", (dir / "form.dfm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(ReadWhole(dir / "form.dfm"), binary);

    run = Convert({(dir / "form.dfm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(run.out, kt::ObjectBinaryToText(binary));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"form.dfm", "form.txt"}));
}

TEST_F(Formconv, AFolderIsRefused) {
    fs::create_directory(dir / "forms");
    const ToolRun run = Convert({(dir / "forms").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "forms: is a folder, not a file")) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
}

TEST_F(Formconv, AMissingFileIsRefused) {
    const ToolRun run = Convert({(dir / "none.txt").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "none.txt: cannot open: No such file or directory")) << run.err;
}

// An endless device is read up to the limit and refused, in bounded memory: with 1 GiB of
// address space the tool has room for the limit, not for /dev/zero.
TEST_F(Formconv, AnEndlessDeviceIsRefusedAtTheLimit) {
    ToolOptions options;
    options.addressSpace = kAddressSpace;
    options.timeoutSeconds = 30;
    const ToolRun run = Convert({"/dev/zero"}, options);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "/dev/zero: larger than 64 MiB, the most that is read")) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_EQ(run.out, "");
}

// So is a pipe that brings more than the limit.
TEST_F(Formconv, AnEndlessPipeIsRefusedAtTheLimit) {
    const std::string block(1 << 20, ' ');
    ToolOptions options;
    options.stdinData = &block;
    options.stdinRepeat = 1024; // 1 GiB if the tool read it all
    options.addressSpace = kAddressSpace;
    options.timeoutSeconds = 30;
    const ToolRun run = Convert({"/dev/stdin"}, options);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "larger than 64 MiB")) << run.err;
}

// A form through a pipe is read in chunks and converted like the file.
TEST_F(Formconv, AFormThroughAPipeIsConverted) {
    const std::string form = ReadWhole(KT_DEMO_FORM);
    ToolOptions options;
    options.stdinData = &form;
    const ToolRun run = Convert({"/dev/stdin"}, options);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(run.out, kt::ObjectTextToBinary(form));
}

// A file one byte beyond the limit is refused before it is read; one at the limit is read.
TEST_F(Formconv, AFileBeyondTheLimitIsRefused) {
    const fs::path big = dir / "big.txt";
    WriteWhole(big, "");
    fs::resize_file(big, kLimit + 1); // sparse: takes no room on the disk
    ToolRun run = Convert({big.string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "big.txt: larger than 64 MiB, the most that is read")) << run.err;

    fs::resize_file(big, kLimit);
    run = Convert({big.string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "big.txt: not a form file")) << run.err;
}

// Less than a buffer's worth to a full device: the failure shows only when the buffer is
// flushed at the end, and is reported then.
TEST_F(Formconv, StandardOutputToAFullDeviceIsAnError) {
    if (!IsCharDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    ToolOptions options;
    options.stdoutPath = "/dev/full";
    ToolRun run = Convert({SmallForm().string()}, options);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "formconv: standard output: cannot write: No space left on device"))
        << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;

    run = Convert({"--check", (dir / "form.txt").string()}, options);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "standard output: cannot write")) << run.err;
}

TEST_F(Formconv, LargeStandardOutputToAFullDeviceIsAnError) {
    if (!IsCharDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    ToolOptions options;
    options.stdoutPath = "/dev/full";
    const ToolRun run = Convert({KT_DEMO_FORM}, options);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "standard output: cannot write: No space left on device")) << run.err;
}

TEST_F(Formconv, OutputToAFullDeviceIsAnError) {
    if (!IsCharDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const ToolRun run = Convert({SmallForm().string(), "-o", "/dev/full"});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "formconv: /dev/full: cannot write: No space left on device"))
        << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_TRUE(IsCharDevice("/dev/full"));
}

// Through a link: the failure is reported, and the link and the device stay.
TEST_F(Formconv, OutputThroughALinkToAFullDeviceKeepsTheLink) {
    if (!IsCharDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    fs::create_symlink("/dev/full", dir / "link.dfm");
    const ToolRun run = Convert({SmallForm().string(), "-o", (dir / "link.dfm").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "link.dfm: cannot write: No space left on device")) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir / "link.dfm"));
    EXPECT_TRUE(IsCharDevice("/dev/full"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"form.txt", "link.dfm"}));
}

TEST_F(Formconv, AFifoWithoutAReaderFailsAtOnce) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    ToolOptions options;
    options.timeoutSeconds = 10;
    const ToolRun run = Convert({SmallForm().string(), "-o", (dir / "fifo").string()}, options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "fifo: cannot write: no process is reading the FIFO")) << run.err;
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

// An existing output is replaced whole, through a link that stays, with no temporary file left.
TEST_F(Formconv, ReplacesTheOutputThroughALink) {
    WriteWhole(dir / "out.dfm", std::string(5000, 'x'));
    fs::create_symlink("out.dfm", dir / "link.dfm");
    const ToolRun run = Convert({SmallForm().string(), "-o", (dir / "link.dfm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(ReadWhole(dir / "out.dfm"), kt::ObjectTextToBinary(kSmallForm));
    EXPECT_TRUE(fs::is_symlink(dir / "link.dfm"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"form.txt", "link.dfm", "out.dfm"}));
}

// The stream of a form whose Edit1.Value is +Inf: it reads, but has no text form.
std::string InfiniteValueStream(size_t& valueAt) {
    std::string stream = kt::ObjectTextToBinary("object Form1: TForm1\n"
                                                "  object Edit1: TEdit\n"
                                                "    Value = 1.0\n"
                                                "  end\n"
                                                "end\n");
    valueAt = stream.find("Value") + 5;
    kt::TExtendedBytes inf = kt::LongDoubleToExtended(std::numeric_limits<long double>::infinity());
    stream.replace(valueAt + 1, 10, std::string(inf.begin(), inf.end()));
    return stream;
}

// --check only reads; the conversion names what it cannot write and where, and writes nothing.
TEST_F(Formconv, TheCheckOnlyReadsWhatTheConversionCannotWrite) {
    size_t valueAt = 0;
    const std::string stream = InfiniteValueStream(valueAt);
    const fs::path form = dir / "form.dfm";
    WriteWhole(form, stream);
    ToolRun run = Convert({"--check", form.string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(run.out, form.string() + ": binary form, root TForm1, 2 components, " +
                           std::to_string(stream.size()) + " stream bytes: OK\n");

    const std::string message =
        "formconv: " + form.string() + ": Cannot convert Form1.Edit1.Value at offset " +
        std::to_string(valueAt) + " to text: the extended float +Inf has no text form\n";
    run = Convert({form.string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(run.out, "");
    WriteWhole(dir / "out.txt", "as it was");
    run = Convert({form.string(), "-o", (dir / "out.txt").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(ReadWhole(dir / "out.txt"), "as it was");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"form.dfm", "out.txt"}));
}

// Control bytes and NULs in names and in the file's name are shown escaped, and the message
// goes on after them.
TEST_F(Formconv, MessagesHoldNoRawControlBytes) {
    const std::string stream = std::string("TPF0\x06TForm1\x05"
                                           "Form1\x00\x07T\x00\x07\x1B[1m\x00\x03"
                                           "Tag",
                                           31);
    const fs::path form = dir / "bad\x07name.dfm";
    WriteWhole(form, stream);
    const std::string shown = "formconv: " + (dir / "bad\\x07name.dfm").string() + ": ";
    ToolRun run = Convert({"--check", form.string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_EQ(run.err, shown + "Error reading Form1.(unnamed T\\x00\\x07\\x1B[1m).Tag at offset "
                               "31: Stream read error: unexpected end of stream (1 byte needed, 0 "
                               "left)\n");
    run = Convert({form.string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_EQ(run.err, shown + "Cannot convert Form1.(unnamed T\\x00\\x07\\x1B[1m) at offset 18 "
                               "to text: the class name T\\x00\\x07\\x1B[1m is not an "
                               "identifier\n");
}

// A binary file whose 0x0D bytes were turned into 0x0A by a copy in text mode.
TEST_F(Formconv, AFileCopiedInTextModeIsNamedSo) {
    std::string data = ReadWhole(fs::path(KT_CORPUS_DIR) / "binary" / "ged_XTBLCAL2.DFM");
    std::replace(data.begin(), data.end(), '\r', '\n');
    WriteWhole(dir / "copied.dfm", data);
    for (const char* option : {"--check", "-o"}) {
        std::vector<std::string> args{(dir / "copied.dfm").string()};
        if (std::string(option) == "--check")
            args.insert(args.begin(), option);
        else
            args.insert(args.end(), {option, (dir / "out.txt").string()});
        const ToolRun run = Convert(args);
        EXPECT_EQ(run.exitCode, 1) << run.Describe();
        EXPECT_TRUE(Has(run.err, ". The file looks copied in text mode, every CR byte (0x0D) "
                                 "turned into LF (0x0A)"))
            << run.err;
        EXPECT_EQ(Lines(run.err), 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "out.txt"));
}

// Identifier values that are no plain names, through the text form and back to the same bytes.
TEST_F(Formconv, IdentifiersOfAnyBytesComeBackTheSame) {
    const std::string stream = std::string("TPF0\x06TForm1\x05"
                                           "Form1\x07"
                                           "Control\x07\x06.Owner"
                                           "\x04"
                                           "Kind\x07\x03"
                                           "1st") +
                               std::string(2, '\0');
    WriteWhole(dir / "form.dfm", stream);
    ToolRun run = Convert({(dir / "form.dfm").string(), "-o", (dir / "form.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(ReadWhole(dir / "form.txt"), "object Form1: TForm1\n"
                                           "  Control = .Owner\n"
                                           "  Kind = &'1st'\n"
                                           "end\n");
    run = Convert({(dir / "form.txt").string(), "-o", (dir / "again.dfm").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(ReadWhole(dir / "again.dfm"), stream);
}

TEST_F(Formconv, AFolderAsTheOutputStaysAsItWas) {
    fs::create_directory(dir / "out");
    const ToolRun run = Convert({SmallForm().string(), "-o", (dir / "out").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "out: cannot write: Is a directory")) << run.err;
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"form.txt", "out"}));
}

} // namespace
