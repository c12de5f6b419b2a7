// formconv as a program: what it reads (folders, endless devices and pipes, files beyond its
// size limit), and that every write it makes is checked, to files, devices, FIFOs and standard
// output.
#include "kt/classes/FormConvert.h"
#include "kt/classes/FormStream.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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

TEST_F(Formconv, AFolderAsTheOutputStaysAsItWas) {
    fs::create_directory(dir / "out");
    const ToolRun run = Convert({SmallForm().string(), "-o", (dir / "out").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(Has(run.err, "out: cannot write: Is a directory")) << run.err;
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"form.txt", "out"}));
}

} // namespace
