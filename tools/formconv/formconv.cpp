// formconv: converts a form file between the text form and the binary stream, in the
// direction that its first bytes tell.
//
//   formconv FILE [-o OUT] [--header]   text -> binary ("TPF0"; --header adds the resource
//                                       header), binary -> text; to OUT or standard output
//   formconv --check FILE               reads the file and reports what it holds
//
// FILE may be at most kMaxFormBytes long; OUT is written beside and renamed into place (see
// ReplaceFile.h). Exit codes: 0 done, 1 the file could not be read, converted or written
// (one line on standard error), 2 bad arguments.
#include "ReadFile.h"
#include "ReplaceFile.h"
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

int Usage() {
    std::fputs("usage: formconv FILE [-o OUT] [--header]\n"
               "       formconv --check FILE\n",
               stderr);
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

int CountComponents(const std::string& text) {
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        std::string_view rest = std::string_view(line).substr(start);
        if (rest.starts_with("object ") || rest.starts_with("inherited ") ||
            rest.starts_with("inline "))
            ++count;
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    std::string input, output;
    bool check = false, header = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (arg == "--header")
            header = true;
        else if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && input.empty())
            input = arg;
        else
            return Usage();
    }
    if (input.empty())
        return Usage();
    try {
        std::string data = kt::ReadFileLimited(input, kMaxFormBytes);
        kt::TFormFormat format = kt::DetectFormFormat(data);
        if (format == kt::TFormFormat::Unknown)
            throw kt::Exception("not a form file (neither TPF0, a resource header nor text)");
        std::string result;
        std::string text;
        if (format == kt::TFormFormat::Binary) {
            text = kt::ObjectBinaryToText(data);
            result = text;
        } else {
            result = kt::ObjectTextToBinary(data);
            if (check)
                text = kt::ObjectBinaryToText(result);
            else if (header)
                result = kt::AddResourceHeader(result, kt::RootClassName(result));
        }
        if (check) {
            std::string stream(kt::FormStreamOf(format == kt::TFormFormat::Binary ? data : result));
            std::ostringstream report;
            report << input << ": " << (format == kt::TFormFormat::Binary ? "binary" : "text")
                   << " form, root " << kt::RootClassName(stream) << ", " << CountComponents(text)
                   << " components, " << stream.size() << " stream bytes: OK\n";
            WriteStandardOutput(report.str());
            FinishStandardOutput();
            return 0;
        }
        if (output.empty()) {
            WriteStandardOutput(result);
            FinishStandardOutput();
        } else {
            try {
                kt::WriteFileReplacing(output, result);
            } catch (const kt::Exception& e) {
                throw WriteError{output + ": " + e.Message()};
            }
        }
        return 0;
    } catch (const WriteError& e) {
        std::fprintf(stderr, "formconv: %s\n", e.message.c_str());
    } catch (const kt::Exception& e) {
        std::fprintf(stderr, "formconv: %s: %s\n", input.c_str(), e.Message().c_str());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "formconv: %s: not enough memory\n", input.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "formconv: %s: %s\n", input.c_str(), e.what());
    }
    return 1;
}
