/*
 * Finds one cursor shape in the theme directories and decodes a single image of it.
 * LoadThemeCursor builds the directory list and hands it to Find, which tries the theme itself and
 * then, recursively, the themes it inherits. Each file found goes whole through ReadXcursor, which
 * picks an entry from the table of contents and has ImageAt check and copy its pixels. Failure at
 * any step is an empty optional, and the search moves on to the next candidate.
 */
#include "kt/platform/wayland/XcursorFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kt {

namespace {

constexpr uint32_t kMagic = 0x72756358; // "Xcur"
constexpr uint32_t kImageType = 0xfffd0002;
constexpr int kMostSide = 1024;
// Depth counts from 0, so a chain is followed through the first theme and eight levels of parents.
constexpr int kMostInherits = 8;
constexpr size_t kMostFileBytes = 16 << 20;

bool ReadU32(std::string_view bytes, size_t at, uint32_t& value) {
    // Comparing what is left, rather than at + 4, keeps an offset near the top of size_t from
    // wrapping past the check.
    if (at > bytes.size() || bytes.size() - at < 4)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

// Decodes the image chunk at `position`: header length at 0, type at 4, width at 16, height at 20,
// hotspot at 24 and 28, with pixels starting after the header.
std::optional<XcursorImage> ImageAt(std::string_view bytes, uint32_t position) {
    uint32_t header = 0, type = 0, width = 0, height = 0, hotX = 0, hotY = 0;
    if (!ReadU32(bytes, position, header) || !ReadU32(bytes, position + 4, type) ||
        type != kImageType || header < 36 || !ReadU32(bytes, position + 16, width) ||
        !ReadU32(bytes, position + 20, height) || !ReadU32(bytes, position + 24, hotX) ||
        !ReadU32(bytes, position + 28, hotY))
        return std::nullopt;
    // The side limit also bounds the allocation below to 1024 * 1024 pixels, 4 MiB.
    if (width == 0 || height == 0 || width > kMostSide || height > kMostSide || hotX > width ||
        hotY > height)
        return std::nullopt;
    const size_t start = size_t(position) + header;
    const size_t count = size_t(width) * height;
    // Division avoids overflow in the comparison: a 24 x 24 image has count 576 and needs 2304
    // bytes after the header.
    if (start > bytes.size() || (bytes.size() - start) / 4 < count)
        return std::nullopt;
    XcursorImage image{int(width), int(height), int(hotX), int(hotY), {}};
    image.Pixels.resize(count);
    std::memcpy(image.Pixels.data(), bytes.data() + start, count * 4); // little-endian hosts
    return image;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    // The last, short block makes read() fail but leaves gcount() above zero, so it is still
    // appended.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, size_t(in.gcount()));
        if (bytes.size() > kMostFileBytes)
            return std::nullopt;
    }
    return bytes;
}

std::vector<std::string> SearchPath() {
    std::string path;
    // A non-empty XCURSOR_PATH replaces the default directories; it doesn't add to them.
    if (const char* p = std::getenv("XCURSOR_PATH"); p && *p) {
        path = p;
    } else {
        const char* home = std::getenv("HOME");
        const std::string h = home ? home : "";
        path = h + "/.local/share/icons:" + h + "/.icons:/usr/share/icons:/usr/share/pixmaps";
    }
    std::vector<std::string> dirs;
    std::stringstream in(path);
    for (std::string dir; std::getline(in, dir, ':');)
        if (!dir.empty())
            dirs.push_back(dir);
    return dirs;
}

// The themes that index.theme's "Inherits=" names, comma or semicolon between them.
std::vector<std::string> Inherits(const std::string& dir) {
    std::ifstream in(dir + "/index.theme");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Inherits", 0) != 0)
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string name;
        // The added comma ends the last name too: "=A, B" gives "A" and "B". Blanks are dropped
        // and empty names skipped.
        for (char c : line.substr(eq + 1) + ",") {
            if (c == ',' || c == ';') {
                if (!name.empty())
                    names.push_back(name);
                name.clear();
            } else if (c != ' ' && c != '\t' && c != '\r') {
                name += c;
            }
        }
    }
    return names;
}

std::optional<XcursorImage> Find(const std::vector<std::string>& dirs, const std::string& theme,
                                 const std::string& name, int size, int depth) {
    // The depth limit ends inheritance loops such as A to B to A. A slash is refused because the
    // theme name, which may come from an index.theme, becomes part of a path.
    if (depth > kMostInherits || theme.find('/') != std::string::npos)
        return std::nullopt;
    for (const std::string& dir : dirs)
        if (auto bytes = ReadFile(dir + "/" + theme + "/cursors/" + name))
            if (auto image = ReadXcursor(*bytes, size))
                return image;
    // Parents come after the theme has been tried in every directory, so its own cursor in a later
    // directory wins over an inherited one.
    for (const std::string& dir : dirs)
        for (const std::string& parent : Inherits(dir + "/" + theme))
            if (parent != theme)
                if (auto image = Find(dirs, parent, name, size, depth + 1))
                    return image;
    return std::nullopt;
}

} // namespace

std::optional<XcursorImage> ReadXcursor(std::string_view bytes, int size) {
    uint32_t magic = 0, header = 0, count = 0;
    if (!ReadU32(bytes, 0, magic) || magic != kMagic || !ReadU32(bytes, 4, header) ||
        !ReadU32(bytes, 12, count) || header < 16)
        return std::nullopt;
    // The table of contents: type, nominal size, position, 12 bytes an entry.
    uint32_t best = 0;
    bool found = false;
    int bestDistance = 0;
    // `count` comes from the file, so the loop also stops at the first entry that runs past the
    // end; entries before it still count.
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = size_t(header) + size_t(i) * 12;
        uint32_t type = 0, nominal = 0, position = 0;
        if (!ReadU32(bytes, at, type) || !ReadU32(bytes, at + 4, nominal) ||
            !ReadU32(bytes, at + 8, position))
            break;
        if (type != kImageType)
            continue;
        // The clamp keeps a huge nominal size within int before the subtraction.
        const int distance = std::abs(int(std::min<uint32_t>(nominal, kMostSide)) - size);
        // Strictly less, so the first of equals stays: for size 40, nominal sizes 32 and 48 are
        // both 8 away and the earlier entry wins.
        if (!found || distance < bestDistance) {
            found = true;
            best = position;
            bestDistance = distance;
        }
    }
    // If the chosen entry's image is out of bounds, the result is empty; the next nearest isn't
    // tried.
    return found ? ImageAt(bytes, best) : std::nullopt;
}

std::optional<XcursorImage> LoadThemeCursor(const std::string& theme, const std::string& name,
                                            int size) {
    const std::vector<std::string> dirs = SearchPath();
    if (auto image = Find(dirs, theme.empty() ? "default" : theme, name, size, 0))
        return image;
    // A theme that lacks the shape: the default theme may have it.
    return theme.empty() || theme == "default" ? std::nullopt
                                               : Find(dirs, "default", name, size, 0);
}

} // namespace kt
