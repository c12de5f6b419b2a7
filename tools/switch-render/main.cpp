// switch-render: writes pictures of rotary switches as PNG files.
//
// The picture is written beside the output and renamed into place (see ReplaceFile.h). Exit
// codes: 0 done, 1 the picture could not be drawn or written (one line on standard error),
// 2 bad arguments.
#include "ReplaceFile.h"
#include "SwitchIcon.h"
#include "SwitchPictures.h"
#include "ToolArgs.h"
#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

using kt::UsageError;

constexpr const char* kUsage =
    "usage: switch-render --width W --height H --mode decimal|hexadecimal --position P\n"
    "                     [--background COLOR] [--picture switch|body|strip] --output FILE.png\n"
    "       switch-render --gallery --output FILE.png\n"
    "       switch-render --icon --output FILE.ico|FILE.png\n"
    "       switch-render --help | --version\n"
    "\n"
    "  --width W, --height H   the switch's size in pixels, at least 1\n"
    "  --mode M                decimal (positions 0 to 9) or hexadecimal (0 to 15)\n"
    "  --position P            the position shown, within the mode\n"
    "  --background COLOR      what shows around the switch: a colour name such as clBtnFace\n"
    "                          (the default) or a hex RRGGBB value\n"
    "  --picture WHAT          switch (the default), body (the switch without its dial) or\n"
    "                          strip (the dial at every position, side by side)\n"
    "  --gallery               every position of the demo's two switches, one row each\n"
    "  --icon                  the program's icon (a decimal switch at 16, 32, 48 and 64\n"
    "                          pixels, transparent around it): an .ico file, or its sizes side\n"
    "                          by side as a PNG with alpha when FILE ends in .png\n"
    "  --output FILE           where the picture goes; its name ends in .png (.ico or .png for\n"
    "                          --icon), unless it is a device or FIFO such as /dev/stdout\n"
    "  --help                  this text\n"
    "  --version               the version\n"
    "\n"
    "Exit codes: 0 done, 1 the picture could not be drawn or written, 2 bad arguments.\n";

// Accepts the text only when from_chars uses all of it: "40" gives 40, while "40px" stops at the p
// and is refused, as are an empty text, a leading space or plus sign, and a number too large for
// int. A minus sign passes here, so main has to check the ranges.
int ParseInt(const std::string& option, const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError{option + " needs a whole number, not \"" + text + "\""};
    return value;
}

// Tries the text as a colour name first and reads it as hex only when no name matches. The hex
// form needs exactly six digits, without # or 0x; the length test also refuses "FFF", which
// from_chars alone would take, and keeps the value within 24 bits.
kt::TColor ParseColor(const std::string& text) {
    if (auto named = kt::IdentToColor(text))
        return *named;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() != 6 || ec != std::errc() || end != text.data() + text.size())
        throw UsageError{"--background needs a colour name or RRGGBB, not \"" + text + "\""};
    // The casts keep the low byte of each shift: FF8000 gives red 255, green 128 and blue 0.
    return kt::RGB(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
}

// Draws, encodes and writes within one try, so a failure in any of these steps is reported under
// the output's name. Returns the exit code for main to pass on.
int WriteIcon(const std::string& output) {
    try {
        const kt::TIcon icon = kt::RenderSwitchIcon();
        // Only a .png name selects the sheet; any other output, including a device without an
        // extension, gets the icon format.
        kt::WriteFileReplacing(output, kt::HasExtension(output, ".png")
                                           ? kt::EncodePng(kt::IconSheet(icon))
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

// Works in stages: read the arguments, check them against each other, draw, then write. A
// UsageError from the first two ends with code 2 before anything is drawn or the output touched.
int main(int argc, char** argv) {
    kt::TSwitchRequest request;
    kt::TOptionsSeen seen;
    std::string output;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Takes effect as soon as it is reached: a mistake earlier on the line is still
            // reported first, and whatever follows is not looked at.
            if (arg == "--help" || arg == "-h") {
                std::fputs(kUsage, stdout);
                return 0;
            }
            if (arg == "--version") {
                std::fputs(kt::VersionLine("switch-render").c_str(), stdout);
                return 0;
            }
            // These two take no value, so they leave the loop body before the code below consumes
            // the next argument.
            if (arg == "--gallery" || arg == "--icon") {
                seen.Take(arg);
                continue;
            }
            const bool known = arg == "--width" || arg == "--height" || arg == "--position" ||
                               arg == "--mode" || arg == "--background" || arg == "--picture" ||
                               arg == "--output";
            // Tested before the missing value, so that a misspelt option at the end of the line is
            // called unknown rather than incomplete.
            if (!known)
                throw UsageError{"unknown argument \"" + arg + "\""};
            if (i + 1 >= argc)
                throw UsageError{arg + " needs a value"};
            seen.Take(arg);
            // The next argument is the value whatever it looks like: "--position -1" reads -1 and
            // fails the range check later, not as an unknown option. The increment keeps the loop
            // from reading the value as an option.
            const std::string value = argv[++i];
            if (arg == "--width") {
                request.Width = ParseInt(arg, value);
            } else if (arg == "--height") {
                request.Height = ParseInt(arg, value);
            } else if (arg == "--position") {
                request.Position = ParseInt(arg, value);
            } else if (arg == "--mode") {
                if (value != "decimal" && value != "hexadecimal")
                    throw UsageError{"--mode must be decimal or hexadecimal, not \"" + value +
                                     "\""};
                request.Hexadecimal = value == "hexadecimal";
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
            } else {
                // Only --output is left here; an option added to the known list needs its own
                // branch above, or its value would land in the output name.
                output = value;
            }
        }
        const bool gallery = seen.Has("--gallery"), icon = seen.Has("--icon");
        if (!seen.Has("--output"))
            throw UsageError{"--output FILE.png is required"};
        if (gallery && icon)
            throw UsageError{"--gallery and --icon cannot be given together"};
        // Asks which options were given instead of looking at the request, whose fields hold
        // defaults and cannot show whether the user set them.
        if (gallery || icon) {
            // They draw fixed pictures: a size or position given with them would be ignored.
            for (const char* option :
                 {"--width", "--height", "--mode", "--position", "--background", "--picture"})
                if (seen.Has(option))
                    throw UsageError{std::string(option) + " does not go with " +
                                     (gallery ? "--gallery" : "--icon")};
        } else {
            // All four are demanded for body and strip pictures too, and the request's default
            // size, mode and position never stand in for a missing option.
            if (!seen.Has("--width") || !seen.Has("--height") || !seen.Has("--mode") ||
                !seen.Has("--position"))
                throw UsageError{"--width, --height, --mode and --position are required"};
            if (request.Width < 1 || request.Height < 1)
                throw UsageError{"--width and --height must be at least 1"};
            // Checked after the loop because --mode may follow --position on the command line.
            // Position 12 passes with hexadecimal, where last is 15, and is refused with decimal,
            // where it is 9.
            const int last = request.Hexadecimal ? 15 : 9;
            if (request.Position < 0 || request.Position > last)
                throw UsageError{"--position must be 0 to " + std::to_string(last) + " for a " +
                                 (request.Hexadecimal ? "hexadecimal" : "decimal") +
                                 " switch, not " + std::to_string(request.Position)};
        }
        if (icon)
            kt::RequireExtension("--output", output, {".ico", ".png"});
        else
            kt::RequireExtension("--output", output, {".png"});
    } catch (const UsageError& e) {
        std::fprintf(stderr, "switch-render: %s (see --help)\n", e.message.c_str());
        return 2;
    }
    // Read again from seen, as the constants of the same names ended with the try block.
    const bool gallery = seen.Has("--gallery"), icon = seen.Has("--icon");
    if (icon)
        return WriteIcon(output);
    // Declared outside both try blocks because the first fills it and the second saves it.
    kt::TBitmap picture;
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
    // Kept apart from the drawing so that errors here name the output file, while drawing errors,
    // which have nothing to do with it, do not.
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
