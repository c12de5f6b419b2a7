// switch-render as a program: where its picture goes, what a failed write leaves (nothing it did
// not create is removed), and how it names a size it cannot draw.
#include "kt/graphics/Icon.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace kt::testing_support;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSwitch7{"--width", "40",      "--height",   "70",
                                        "--mode",  "decimal", "--position", "7"};

class SwitchRender : public ToolFolderTest {
protected:
    ToolRun Render(const std::vector<std::string>& args, const ToolOptions& options = {}) {
        return RunTool(KT_SWITCH_RENDER, args, dir, options);
    }
    ToolRun RenderSwitch7(const fs::path& output, const ToolOptions& options = {}) {
        std::vector<std::string> args = kSwitch7;
        args.insert(args.end(), {"--output", output.string()});
        return Render(args, options);
    }
    // The PNG of switch 7 written to a plain new file, for comparison.
    std::string Switch7Png() {
        const fs::path plain = dir.parent_path() / (dir.filename().string() + "-plain.png");
        const ToolRun run = RenderSwitch7(plain);
        EXPECT_EQ(run.exitCode, 0) << run.Describe();
        std::string png = ReadWhole(plain);
        fs::remove(plain);
        return png;
    }
};

int Lines(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

// The write to /dev/full fails; the link that led there is kept, and so is the device.
TEST_F(SwitchRender, AFailedWriteThroughALinkKeepsTheLinkAndTheDevice) {
    if (!IsCharDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    fs::create_symlink("/dev/full", dir / "link.png");

    const ToolRun run = RenderSwitch7(dir / "link.png");
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("link.png: cannot write: No space left on device"), std::string::npos)
        << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    ASSERT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(fs::read_symlink(dir / "link.png"), "/dev/full");
    EXPECT_TRUE(IsCharDevice("/dev/full"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"link.png"});
}

// A device node named as the output is written in place, never removed.
TEST_F(SwitchRender, AFailedWriteToADeviceNodeKeepsTheNode) {
    const fs::path node = dir / "full.png";
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0 || !IsCharDevice(node))
        GTEST_SKIP() << "cannot make a device node here";

    const ToolRun run = RenderSwitch7(node);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("cannot write: No space left on device"), std::string::npos) << run.err;
    EXPECT_TRUE(IsCharDevice(node));
    EXPECT_EQ(Entries(), std::vector<std::string>{"full.png"});
}

TEST_F(SwitchRender, WritesToADeviceInPlace) {
    const ToolRun run = RenderSwitch7("/dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_TRUE(IsCharDevice("/dev/null"));
}

// With nobody reading a FIFO, the tool says so at once instead of waiting for ever.
TEST_F(SwitchRender, AFifoWithoutAReaderFailsAtOnce) {
    ASSERT_EQ(mkfifo((dir / "fifo.png").c_str(), 0644), 0);
    ToolOptions options;
    options.timeoutSeconds = 10;

    const ToolRun run = RenderSwitch7(dir / "fifo.png", options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("fifo.png: cannot write: no process is reading the FIFO"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"fifo.png"});
}

// A link to a picture stays a link; the file it names gets the new picture, and keeps its mode.
TEST_F(SwitchRender, WritesThroughALinkAndKeepsIt) {
    fs::create_directory(dir / "real");
    WriteWhole(dir / "real" / "picture.png", "old");
    fs::permissions(dir / "real" / "picture.png", fs::perms(0640));
    fs::create_symlink("real/picture.png", dir / "link.png");

    const ToolRun run = RenderSwitch7(dir / "link.png");
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(fs::read_symlink(dir / "link.png"), "real/picture.png");
    EXPECT_EQ(ReadWhole(dir / "real" / "picture.png"), Switch7Png());
    EXPECT_EQ(fs::status(dir / "real" / "picture.png").permissions(), fs::perms(0640));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.png", "real"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 1);
}

// A link that names no file yet: the file is made where it points.
TEST_F(SwitchRender, ADanglingLinkGetsItsFile) {
    fs::create_symlink("made.png", dir / "link.png");

    const ToolRun run = RenderSwitch7(dir / "link.png");
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(ReadWhole(dir / "made.png"), Switch7Png());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.png", "made.png"}));
}

TEST_F(SwitchRender, ReplacesAFileAndLeavesNoTemporaryFile) {
    WriteWhole(dir / "s.png", "old picture");

    const ToolRun run = RenderSwitch7(dir / "s.png");
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(ReadWhole(dir / "s.png"), Switch7Png());
    EXPECT_EQ(Entries(), std::vector<std::string>{"s.png"});
}

// The gallery written to standard output through /dev/stdout is the golden picture, byte for
// byte (the name stands for the open descriptor; it is written, not replaced).
TEST_F(SwitchRender, WritesThroughDevStdout) {
    ToolOptions options;
    options.stdoutPath = (dir / "captured.png").string();

    const ToolRun run = Render({"--gallery", "--output", "/dev/stdout"}, options);
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    EXPECT_EQ(ReadWhole(dir / "captured.png"), ReadWhole(KT_FIXTURES_DIR "/gallery.png"));
}

TEST_F(SwitchRender, AFolderAsTheOutputStaysAsItWas) {
    fs::create_directory(dir / "taken.png");
    WriteWhole(dir / "taken.png" / "inside", "kept");

    const ToolRun run = RenderSwitch7(dir / "taken.png");
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("taken.png: cannot write: Is a directory"), std::string::npos)
        << run.err;
    EXPECT_EQ(ReadWhole(dir / "taken.png" / "inside"), "kept");
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken.png"});
}

TEST_F(SwitchRender, AMissingFolderIsAnError) {
    const ToolRun run = RenderSwitch7(dir / "no" / "such.png");
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("such.png: cannot write: No such file or directory"), std::string::npos)
        << run.err;
    EXPECT_TRUE(Entries().empty());
}

// The message names the size the user asked for, not the size of the painter's dial strip.
TEST_F(SwitchRender, ASizeTooLargeIsNamedAsAsked) {
    const ToolRun run = Render({"--width", "100000", "--height", "2", "--mode", "decimal",
                                "--position", "0", "--output", (dir / "big.png").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("a switch of 100000 x 2 pixels is too large"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("1000000"), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SwitchRender, AWidthBeyondTheStripIsNamedAsAsked) {
    const ToolRun run = Render({"--width", "300000000", "--height", "1", "--mode", "hexadecimal",
                                "--position", "0", "--output", (dir / "big.png").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("a switch of 300000000 x 1 pixels is too large"), std::string::npos)
        << run.err;
}

// The program's icon: an .ico file of four sizes, or those sizes side by side in a PNG.
TEST_F(SwitchRender, WritesTheIconAsAnIcoFileOrAsASheetOfItsSizes) {
    ToolRun run = Render({"--icon", "--output", (dir / "app.ico").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    std::vector<int> sizes;
    for (const kt::TIconImage& image : kt::DecodeIconFile(ReadWhole(dir / "app.ico"))) {
        EXPECT_EQ(image.Width, image.Height);
        sizes.push_back(image.Width);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64}));

    run = Render({"--icon", "--output", (dir / "APP.PNG").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Describe();
    const kt::TIconImage sheet = kt::DecodePng(ReadWhole(dir / "APP.PNG"), "sheet");
    EXPECT_EQ(sheet.Width, 4 + 20 + 36 + 52 + 68); // 4 pixels before and after each
    EXPECT_EQ(sheet.Height, 4 + 64 + 4);
    EXPECT_EQ(sheet.Pixel(0, 0) >> 24, 0u);

    run = Render({"--icon", "--gallery", "--output", (dir / "both.png").string()});
    EXPECT_EQ(run.exitCode, 2) << run.Describe();
    EXPECT_NE(run.err.find("--gallery and --icon cannot be given together"), std::string::npos)
        << run.err;
}

} // namespace
