// switch-render: writes pictures of rotary switches as PNG files.
//
// The picture is written beside the output and renamed into place (see ReplaceFile.h). Exit
// codes: 0 done, 1 the picture could not be drawn or written (one line on standard error),
// 2 bad arguments.
#include "ReplaceFile.h"
#include "SwitchIcon.h"
#include "SwitchPictures.h"
#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: switch-render --width W --height H --mode decimal|hexadecimal --position P\n"
    "                     [--background COLOR] [--picture switch|body|strip] --output FILE.png\n"
    "       switch-render --gallery --output FILE.png\n"
    "       switch-render --icon --output FILE.ico|FILE.png\n"
    "COLOR is a colour name such as clBtnFace or a hex RRGGBB value. --icon writes the\n"
    "program's icon (a decimal switch at 16, 32, 48 and 64 pixels, transparent around it) as an\n"
    ".ico file, or its sizes side by side as a PNG with alpha when FILE ends in .png.\n";

// Thrown for bad arguments only and caught in main, which turns it into exit code 2; drawing and
// writing failures give 1.
struct UsageError {
    std::string message;
};

// The whole text must be consumed, so "40px" is refused, as are an empty text, a leading plus or
// space, and a number too large for int. A minus sign is accepted, which is why main checks the
// sizes for being at least 1.
int ParseInt(const std::string& option, const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError{option + " needs a whole number, not \"" + text + "\""};
    return value;
}

// Names are tried first, so a name that could also be read as hex digits wins. Otherwise exactly
// six hex digits are needed, without a prefix: "FF8000" becomes 0xFF8000 and splits into red 255,
// green 128 and blue 0, each cast keeping the lowest byte of the shifted value.
kt::TColor ParseColor(const std::string& text) {
    if (auto named = kt::IdentToColor(text))
        return *named;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() != 6 || ec != std::errc() || end != text.data() + text.size())
        throw UsageError{"--background needs a colour name or RRGGBB, not \"" + text + "\""};
    return kt::RGB(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}

// Compares backwards from the last characters, ignoring case, so "ICON.PNG" ends with ".png". The
// length test comes first because the comparison would otherwise run past the start of a shorter
// s.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() &&
           std::equal(end.rbegin(), end.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// Returns the exit code for main. Any name that does not end in .png gets the .ico bytes. The icon
// is drawn and encoded before the write begins, so a failure in those steps leaves an existing
// output file alone.
int WriteIcon(const std::string& output) {
    try {
        const kt::TIcon icon = kt::RenderSwitchIcon();
        kt::WriteFileReplacing(output, EndsWith(output, ".png") ? kt::EncodePng(kt::IconSheet(icon))
                                                                : icon.SaveToStream());
    } catch (const kt::Exception& e) {
        std::fprintf(stderr, "switch-render: %s: %s\n", output.c_str(), e.Message().c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "switch-render: %s: not enough memory for the icon\n", output.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    kt::TSwitchRequest request;
    // The request starts with usable defaults, so its values cannot tell whether an option was
    // given; these flags record that for the check after the loop.
    bool gallery = false, icon = false, haveWidth = false, haveHeight = false, haveMode = false,
         havePosition = false;
    std::string output;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            // Takes effect as soon as it is reached: later arguments are not looked at, but an
            // error in an earlier one is reported instead.
            if (arg == "--help" || arg == "-h") {
                std::fputs(kUsage, stdout);
                return 0;
            }
            // The options without a value are handled before the test for a following argument, so
            // that they may stand last on the command line.
            if (arg == "--gallery") {
                gallery = true;
                continue;
            }
            if (arg == "--icon") {
                icon = true;
                continue;
            }
            // Everything from here on takes a value. A last argument that starts with two dashes
            // is reported as lacking one, even if its name is unknown; anything else is called
            // unknown.
            if (i + 1 >= argc)
                throw UsageError{arg.rfind("--", 0) == 0 ? arg + " needs a value"
                                                         : "unknown argument \"" + arg + "\""};
            // The next argument is taken whatever it looks like, so "--output --icon" names a file
            // "--icon". When an option is repeated, the last value wins.
            std::string value = argv[++i];
            if (arg == "--width") {
                request.Width = ParseInt(arg, value);
                haveWidth = true;
            } else if (arg == "--height") {
                request.Height = ParseInt(arg, value);
                haveHeight = true;
            } else if (arg == "--position") {
                request.Position = ParseInt(arg, value);
                havePosition = true;
            } else if (arg == "--mode") {
                if (value != "decimal" && value != "hexadecimal")
                    throw UsageError{"--mode must be decimal or hexadecimal, not \"" + value +
                                     "\""};
                request.Hexadecimal = value == "hexadecimal";
                haveMode = true;
            } else if (arg == "--background") {
                request.Background = ParseColor(value);
            } else if (arg == "--picture") {
                if (value == "switch")
                    request.Picture = kt::TSwitchPicture::Switch;
                else if (value == "body")
                    request.Picture = kt::TSwitchPicture::Body;
                else if (value == "strip")
                    request.Picture = kt::TSwitchPicture::Strip;
                else
                    throw UsageError{"--picture must be switch, body or strip, not \"" + value +
                                     "\""};
            } else if (arg == "--output") {
                output = value;
            } else {
                throw UsageError{"unknown argument \"" + arg + "\""};
            }
        }
        // These checks wait until all arguments are read, so the order of the options does not
        // matter.
        if (output.empty())
            throw UsageError{"--output FILE.png is required"};
        if (gallery && icon)
            throw UsageError{"--gallery and --icon cannot be given together"};
        // Only a single switch needs its size, mode and position. With --gallery or --icon those
        // options are still parsed, and a malformed value is still an error, but the results are
        // not used.
        if (!gallery && !icon) {
            if (!haveWidth || !haveHeight || !haveMode || !havePosition)
                throw UsageError{"--width, --height, --mode and --position are required"};
            if (request.Width < 1 || request.Height < 1)
                throw UsageError{"--width and --height must be at least 1"};
        }
    } catch (const UsageError& e) {
        std::fprintf(stderr, "switch-render: %s (see --help)\n", e.message.c_str());
        return 2;
    }
    // The icon has its own path because its images carry transparency and may be saved as .ico,
    // while the pictures below are 24-bit bitmaps saved as PNG.
    if (icon)
        return WriteIcon(output);
    kt::TBitmap picture;
    // Drawing is kept apart from saving so that its errors do not blame the output file, which has
    // not been touched at this point.
    try {
        if (gallery)
            kt::RenderGallery(picture);
        else
            kt::RenderSwitchPicture(request, picture);
    } catch (const kt::EOutOfResources&) {
        // The painter's message names its own pictures (the dial strip is ten or sixteen
        // switches wide); the user asked for one switch.
        std::fprintf(stderr,
                     "switch-render: a switch of %d x %d pixels is too large to draw (a picture "
                     "holds at most %lld bytes)\n",
                     request.Width, request.Height, (long long)kt::TBitmap::MaxBytes);
        return 1;
    } catch (const kt::Exception& e) {
        std::fprintf(stderr, "switch-render: %s\n", e.Message().c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "switch-render: not enough memory to draw the picture\n");
        return 1;
    }
    // From here a failure concerns the output, so the messages name it.
    try {
        kt::SavePngReplacing(picture, output);
    } catch (const kt::Exception& e) {
        std::fprintf(stderr, "switch-render: %s: %s\n", output.c_str(), e.Message().c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "switch-render: %s: not enough memory to write the picture\n",
                     output.c_str());
        return 1;
    }
    return 0;
}
