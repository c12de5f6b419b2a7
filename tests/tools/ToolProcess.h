#pragma once
// Running a command-line tool as a program from a test: its standard streams redirected, its
// memory capped and its time limited, so that a tool that blocks or grows without bound fails
// the test instead of stalling or exhausting the machine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kt::testing_support {

struct ToolRun {
    int exitCode = -1; // -1 when killed by a signal or the time limit
    int signal = 0;    // the signal that ended it, if one did
    bool timedOut = false;
    std::string out; // standard output, unless it went to ToolOptions::stdoutPath
    std::string err;

    // How the run ended, for failure messages.
    std::string Describe() const {
        return "exit code " + std::to_string(exitCode) +
               (signal ? ", signal " + std::to_string(signal) : "") +
               (timedOut ? ", timed out" : "") + ", stderr: " + err;
    }
};

struct ToolOptions {
    std::string stdinPath = "/dev/null"; // ignored when stdinData is set
    // Fed to standard input through a pipe, `stdinRepeat` times or until the tool stops reading.
    const std::string* stdinData = nullptr;
    size_t stdinRepeat = 1;
    std::string stdoutPath; // empty: captured into ToolRun::out
    int timeoutSeconds = 60;
    rlim_t addressSpace = 0; // RLIMIT_AS of the tool when not 0
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteWhole(const std::filesystem::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// Runs `program` with `args`; its captured streams go through files in `scratch`.
inline ToolRun RunTool(const std::string& program, const std::vector<std::string>& args,
                       const std::filesystem::path& scratch, const ToolOptions& options = {}) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outFile = (scratch / ".tool-stdout").string();
    const std::string errFile = (scratch / ".tool-stderr").string();
    const std::string outPath = options.stdoutPath.empty() ? outFile : options.stdoutPath;

    int feed[2] = {-1, -1};
    if (options.stdinData && pipe(feed) != 0)
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
    const pid_t pid = fork();
    if (pid == 0) {
        if (options.addressSpace) {
            const rlimit limit{options.addressSpace, options.addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        const int in = options.stdinData ? feed[0] : open(options.stdinPath.c_str(), O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(125);
        if (options.stdinData)
            close(feed[1]);
        execv(argv[0], argv.data());
        _exit(126);
    }
    ToolRun run;
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return run;
    }
    std::thread feeder;
    if (options.stdinData) {
        close(feed[0]);
        // The tool may stop reading early; its end of the pipe closing must not end the test.
        signal(SIGPIPE, SIG_IGN);
        feeder = std::thread([fd = feed[1], &options] {
            for (size_t i = 0; i < options.stdinRepeat; ++i) {
                std::string_view rest = *options.stdinData;
                while (!rest.empty()) {
                    const ssize_t n = write(fd, rest.data(), rest.size());
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n < 0) {
                        close(fd);
                        return;
                    }
                    rest.remove_prefix(size_t(n));
                }
            }
            close(fd);
        });
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "waitpid: " << std::strerror(errno);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (feeder.joinable())
        feeder.join();
    if (WIFEXITED(status) && !run.timedOut)
        run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    if (options.stdoutPath.empty())
        run.out = ReadWhole(outFile);
    run.err = ReadWhole(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

// A folder of its own per test, under the system's temporary folder, removed afterwards.
class ToolFolderTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("kt-tool-test-" + std::to_string(getpid())) / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir.parent_path()); }

    // What the folder holds, by name, apart from the captured streams.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir;
};

// True if `path` is a character device (stat follows links).
inline bool IsCharDevice(const std::filesystem::path& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

} // namespace kt::testing_support
