// The files the tools share: reading with a size limit, and writing that replaces only what it
// made.
#include "ReadFile.h"
#include "ReplaceFile.h"
#include "kt/sysutils/SysUtils.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

using namespace kt;
using namespace kt::testing_support;
namespace fs = std::filesystem;

namespace {

using ToolFiles = ToolFolderTest;

// Returns the text of the kt Exception that the action throws. An action that succeeds gives "(no
// error)", so a comparison with the expected message fails readably. Exceptions of other types
// pass through to gtest.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no error)";
}

TEST_F(ToolFiles, ReadsUpToTheLimitAndNoFurther) {
    WriteWhole(dir / "ten", "0123456789");
    EXPECT_EQ(ReadFileLimited((dir / "ten").string(), 10), "0123456789");
    // The limit is inclusive: the same ten bytes pass at 10 and are refused at 9.
    EXPECT_EQ(MessageOf([&] { ReadFileLimited((dir / "ten").string(), 9); }),
              "larger than 9 bytes, the most that is read");
    WriteWhole(dir / "empty", "");
    EXPECT_EQ(ReadFileLimited((dir / "empty").string(), 0), "");
}

TEST_F(ToolFiles, ReadsAPipeInChunksUpToTheLimit) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string data(300000, 'a');
    // Opening a FIFO for writing blocks until a reader opens it, so the writer needs its own
    // thread.
    std::thread writer([&] { WriteWhole(dir / "fifo", data); });
    EXPECT_EQ(ReadFileLimited((dir / "fifo").string(), data.size()), data);
    writer.join();

    // The reader gives up early; the writer's end then breaks, which must not end the test.
    signal(SIGPIPE, SIG_IGN);
    std::thread again([&] { WriteWhole(dir / "fifo", data); });
    // 200 << 10 is 204800 bytes, less than the 300000 on offer, so the read must stop with data
    // still unread.
    EXPECT_EQ(MessageOf([&] { ReadFileLimited((dir / "fifo").string(), 200 << 10); }),
              "larger than 200 KiB, the most that is read");
    // The join returns because writing to a pipe with no reader fails once SIGPIPE is ignored, and
    // the stream in WriteWhole keeps that failure to itself.
    again.join();
}

TEST_F(ToolFiles, RefusesAFolderAndAMissingFile) {
    EXPECT_EQ(MessageOf([&] { ReadFileLimited(dir.string(), 100); }), "is a folder, not a file");
    EXPECT_EQ(MessageOf([&] { ReadFileLimited((dir / "none").string(), 100); }),
              "cannot open: No such file or directory");
}

TEST(ToolFileSizes, AreSaidAsAPersonWould) {
    EXPECT_EQ(SizeText(size_t(64) << 20), "64 MiB");
    EXPECT_EQ(SizeText(3 << 10), "3 KiB");
    EXPECT_EQ(SizeText(1000), "1000 bytes");
    EXPECT_EQ(SizeText(1), "1 byte");
}

TEST_F(ToolFiles, ANewFileGetsTheUsualMode) {
    // The mask belongs to the whole process, so it is set to a known value for the write and then
    // put back; 0666 under 022 leaves 0644.
    const mode_t mask = umask(022);
    WriteFileReplacing((dir / "new").string(), "bytes");
    umask(mask);
    EXPECT_EQ(ReadWhole(dir / "new"), "bytes");
    EXPECT_EQ(fs::status(dir / "new").permissions(), fs::perms(0644));
    EXPECT_EQ(Entries(), std::vector<std::string>{"new"});
}

TEST_F(ToolFiles, FollowsAChainOfRelativeLinks) {
    fs::create_directories(dir / "a" / "b");
    WriteWhole(dir / "a" / "b" / "file", "old");
    fs::permissions(dir / "a" / "b" / "file", fs::perms(0600));
    // A relative target counts from the folder that holds the link, so this one means a/b/file,
    // not b/file under the test folder.
    fs::create_symlink("b/file", dir / "a" / "link1");
    fs::create_symlink("a/link1", dir / "link2");

    WriteFileReplacing((dir / "link2").string(), "new");
    EXPECT_EQ(ReadWhole(dir / "a" / "b" / "file"), "new");
    EXPECT_EQ(fs::status(dir / "a" / "b" / "file").permissions(), fs::perms(0600));
    EXPECT_TRUE(fs::is_symlink(dir / "link2"));
    EXPECT_TRUE(fs::is_symlink(dir / "a" / "link1"));
    // Entries() lists only the top folder, so a temporary file left beside the target has to be
    // looked for here.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "a" / "b"), {}), 1);
}

TEST_F(ToolFiles, ALinkLoopIsAnErrorAndStays) {
    fs::create_symlink("two", dir / "one");
    fs::create_symlink("one", dir / "two");
    EXPECT_EQ(MessageOf([&] { WriteFileReplacing((dir / "one").string(), "x"); }),
              "cannot write: Too many levels of symbolic links");
    EXPECT_TRUE(fs::is_symlink(dir / "one"));
    EXPECT_TRUE(fs::is_symlink(dir / "two"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(ToolFiles, AnEmptyNameIsAnError) {
    EXPECT_EQ(MessageOf([&] { WriteFileReplacing("", "x"); }),
              "cannot write: No such file or directory");
}

// A FIFO with a reader is written like a file.
TEST_F(ToolFiles, WritesAFifoThatHasAReader) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // O_NONBLOCK lets this open return before any writer exists; without it the test's only thread
    // would wait here for ever.
    const int reader = open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WriteFileReplacing((dir / "fifo").string(), "through");
    char buffer[16] = {};
    // The seven bytes of "through" fit in the pipe, so one thread can write and then read; the
    // zeroed rest of the buffer ends the string.
    EXPECT_EQ(read(reader, buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer), "through");
    close(reader);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
}

} // namespace
