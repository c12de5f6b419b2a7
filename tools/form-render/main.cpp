// form-render: draws a form description (text form or binary stream) as the toolkit shows it,
// without a display, and saves the window's client area as a PNG.
//
//   form-render FILE [--output OUT.png]    OUT defaults to FILE with the extension .png
#include "FormRender.h"
#include "ReadFile.h"
#include "ReplaceFile.h"
#include "ToolArgs.h"
#include "kt/sysutils/SysUtils.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: form-render FILE [--output OUT.png]\n"
    "       form-render --help | --version\n"
    "\n"
    "Draws the form in FILE, a text form or a binary form stream (with or without a resource\n"
    "header), without a display, as the toolkit shows it, and saves the window's client area\n"
    "as a PNG (at KT_SCALE when it is set). Its events are left unconnected.\n"
    "\n"
    "  --output OUT, -o OUT    where the picture goes; its name ends in .png, unless it is a\n"
    "                          device or FIFO such as /dev/stdout; by default FILE with the\n"
    "                          extension .png\n"
    "  --help                  this text\n"
    "  --version               the version\n"
    "\n"
    "Exit codes: 0 done, 1 the form could not be read, drawn or written, 2 bad arguments.\n";

// As formconv: far above any real form, and an endless device or pipe is refused.
constexpr size_t kMaxInput = size_t(64) << 20;

} // namespace

int main(int argc, char** argv) {
    using kt::UsageError;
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
                std::fputs(kt::VersionLine("form-render").c_str(), stdout);
                return 0;
            }
            if (arg == "--output" || arg == "-o") {
                if (i + 1 >= argc)
                    throw UsageError{arg + " needs a file name"};
                seen.Take("--output");
                output = argv[++i];
            } else if (!arg.empty() && arg[0] != '-') {
                if (!input.empty())
                    throw UsageError{"one form FILE only, not also \"" + arg + "\""};
                input = arg;
            } else {
                throw UsageError{"unknown argument \"" + arg + "\""};
            }
        }
        if (input.empty())
            throw UsageError{"a form FILE is required"};
        if (output.empty())
            output = std::filesystem::path(input).replace_extension(".png").string();
        else
            kt::RequireExtension("--output", output, {".png"});
    } catch (const UsageError& e) {
        std::fprintf(stderr, "form-render: %s (see --help)\n", e.message.c_str());
        return 2;
    }
    // Errors of reading and drawing name the form file; those of writing name the picture.
    const std::string* blamed = &input;
    try {
        kt::TBitmap picture;
        kt::RenderForm(kt::FormStreamOfFile(kt::ReadFileLimited(input, kMaxInput)), picture);
        blamed = &output;
        kt::SavePngReplacing(picture, output);
        return 0;
    } catch (const kt::Exception& e) {
        std::fprintf(stderr, "form-render: %s: %s\n", blamed->c_str(), e.Message().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "form-render: %s: %s\n", blamed->c_str(), e.what());
    }
    return 1;
}
