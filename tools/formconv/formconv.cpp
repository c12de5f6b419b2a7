// formconv: converts a form file between the text form and the binary stream, in the
// direction that its first bytes tell.
//
//   formconv FILE [-o OUT] [--header]   text -> binary ("TPF0"; --header puts the 16-bit
//                                       resource header in front), binary -> text; to OUT or
//                                       standard output
//   formconv --check FILE               reads the file and reports what it holds; it writes
//                                       no text, so a value without a text form (an
//                                       infinite float) is no error
//
// FILE may be at most kMaxFormBytes long; OUT is written beside and renamed into place (see
// ReplaceFile.h), and only when the conversion is complete. Exit codes: 0 done, 1 the file
// could not be read, converted or written (one line on standard error, which names the
// component, property and offset of a failure within the form), 2 bad arguments.
#include "ReadFile.h"
#include "ReplaceFile.h"
#include "ToolArgs.h"
#include "kt/classes/Exceptions.h"
#include "kt/classes/FormConvert.h"
#include "kt/classes/FormStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <sstream>
#include <string>

namespace {

// The largest form file read: far above any real form (the largest seen is about 3 MB), low
// enough that /dev/zero or an endless pipe is refused long before memory runs out.
constexpr size_t kMaxFormBytes = size_t(64) << 20;

constexpr const char* kUsage =
    "usage: formconv FILE [-o OUT] [--header]\n"
    "       formconv --check FILE\n"
    "       formconv --help | --version\n"
    "\n"
    "Converts a form file between the text form and the binary stream, in the direction its\n"
    "first bytes tell: text becomes a binary stream (\"TPF0\"), a binary stream (with or without\n"
    "a resource header) becomes text.\n"
    "\n"
    "  -o OUT      write to OUT instead of standard output; OUT is replaced only when the\n"
    "              conversion is complete\n"
    "  --header    text input only: put in front of the binary stream the 16-bit Windows\n"
    "              resource header that binary .dfm files carry (type RCDATA, named after the\n"
    "              root class in upper case, flags 0x1030, the stream's length)\n"
    "  --check     read FILE and print what it holds (format, root class, components, stream\n"
    "              bytes); nothing is converted\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "\n"
    "FILE may hold at most 64 MiB. Exit codes: 0 done, 1 the file could not be read, converted\n"
    "or written, 2 bad arguments.\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "formconv: %s (see --help)\n", message.c_str());
    return 2;
}

// A failure to write, named after what was written.
struct WriteError {
    std::string message;
};

[[noreturn]] void StandardOutputFailed(int error) {
    throw WriteError{std::string("standard output: cannot write: ") + std::strerror(error)};
}

void WriteStandardOutput(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        StandardOutputFailed(errno);
}

// What is still buffered goes out now, so that a failure (a full disk) is still reported.
void FinishStandardOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        StandardOutputFailed(errno);
    if (std::fclose(stdout) != 0)
        StandardOutputFailed(errno);
}

std::string CheckReport(const std::string& input, bool binary, const std::string& stream) {
    kt::TFormStreamSummary summary = kt::CheckFormStream(stream);
    std::ostringstream report;
    report << kt::PrintableText(input) << ": " << (binary ? "binary" : "text") << " form, root "
           << kt::PrintableName(summary.RootClass) << ", " << summary.Components << " components, "
           << summary.StreamBytes << " stream bytes: OK\n";
    return report.str();
}

} // namespace

int main(int argc, char** argv) {
    std::string input, output;
    kt::TOptionsSeen seen;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                std::fputs(kUsage, stdout);
                return 0;
            }
            if (arg == "--version") {
                std::fputs(kt::VersionLine("formconv").c_str(), stdout);
                return 0;
            }
            if (arg == "--check" || arg == "--header") {
                seen.Take(arg);
            } else if (arg == "-o") {
                if (i + 1 >= argc)
                    throw kt::UsageError{"-o needs a file name"};
                seen.Take(arg);
                output = argv[++i];
            } else if (!arg.empty() && arg[0] != '-') {
                if (!input.empty())
                    throw kt::UsageError{"one FILE only, not also \"" + arg + "\""};
                input = arg;
            } else {
                throw kt::UsageError{"unknown argument \"" + arg + "\""};
            }
        }
        if (input.empty())
            throw kt::UsageError{"a FILE is required"};
        if (seen.Has("--check") && (seen.Has("-o") || seen.Has("--header")))
            throw kt::UsageError{"--check writes nothing: it takes neither -o nor --header"};
    } catch (const kt::UsageError& e) {
        return Usage(e.message);
    }
    const bool check = seen.Has("--check"), header = seen.Has("--header");
    try {
        std::string data = kt::ReadFileLimited(input, kMaxFormBytes);
        kt::TFormFormat format = kt::DetectFormFormat(data);
        if (format == kt::TFormFormat::Unknown)
            throw kt::Exception("not a form file (neither TPF0, a resource header nor text)");
        const bool binary = format == kt::TFormFormat::Binary;
        if (binary && header)
            return Usage("--header is for text input, and " + kt::PrintableText(input) +
                         " is a binary stream");
        if (check) {
            WriteStandardOutput(
                CheckReport(input, binary, binary ? data : kt::ObjectTextToBinary(data)));
            FinishStandardOutput();
            return 0;
        }
        std::string result;
        if (binary) {
            result = kt::ObjectBinaryToText(data);
        } else {
            result = kt::ObjectTextToBinary(data);
            if (header)
                result = kt::AddResourceHeader(result, kt::RootClassName(result));
        }
        if (output.empty()) {
            WriteStandardOutput(result);
            FinishStandardOutput();
        } else {
            try {
                kt::WriteFileReplacing(output, result);
            } catch (const kt::Exception& e) {
                throw WriteError{kt::PrintableText(output) + ": " + e.Message()};
            }
        }
        return 0;
    } catch (const WriteError& e) {
        std::fprintf(stderr, "formconv: %s\n", e.message.c_str());
    } catch (const kt::Exception& e) {
        std::fprintf(stderr, "formconv: %s: %s\n", kt::PrintableText(input).c_str(),
                     e.Message().c_str());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "formconv: %s: not enough memory\n", kt::PrintableText(input).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "formconv: %s: %s\n", kt::PrintableText(input).c_str(), e.what());
    }
    return 1;
}
