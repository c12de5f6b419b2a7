#include "ReplaceFile.h"

#include "kt/sysutils/SysUtils.h"

#include <png.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace kt {

namespace {

[[noreturn]] void CannotWrite(int error) {
    throw Exception(std::string("cannot write: ") + std::strerror(error));
}

// Whether `path` names an entry of /proc, such as /dev/stdout or /dev/fd/1: the links there
// name open files, pipes and sockets rather than paths, so they are written in place.
bool InProc(const std::filesystem::path& path) {
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    char real[PATH_MAX];
    return realpath(dir.c_str(), real) != nullptr && std::string_view(real).starts_with("/proc/");
}

struct Target {
    std::filesystem::path path; // what the name finally means
    bool inProc = false;        // reached through /proc: written in place under the given name
};

// Follows symbolic links to the name that is finally meant; a name that does not exist (also
// at the end of a dangling link) is returned as it is, to be created.
Target FinalTarget(std::filesystem::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        if (InProc(path))
            return {path, true};
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return {path, false};
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(path, ec);
        if (ec)
            return {path, false};
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    CannotWrite(ELOOP);
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            CannotWrite(errno);
        }
        bytes.remove_prefix(size_t(written));
    }
}

// A device or a FIFO, written where it is; through /proc also a file, appended to as the
// descriptor it stands for would be (a shell's ">" has emptied it, ">>" has not).
void WriteInPlace(const std::filesystem::path& target, bool fifo, bool append,
                  std::string_view bytes) {
    const int fd = open(target.c_str(),
                        O_WRONLY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0) | (append ? O_APPEND : 0));
    if (fd < 0) {
        if (fifo && errno == ENXIO)
            throw Exception("cannot write: no process is reading the FIFO");
        CannotWrite(errno);
    }
    try {
        // Once open, a FIFO is written like anything else: waiting for its reader.
        if (fifo && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
            CannotWrite(errno);
        WriteAll(fd, bytes);
    } catch (...) {
        close(fd);
        throw;
    }
    if (close(fd) != 0)
        CannotWrite(errno);
}

// A new file beside `target`, renamed over it when complete.
void WriteBeside(const std::filesystem::path& target, const struct stat* existing,
                 std::string_view bytes) {
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        CannotWrite(errno);
    try {
        // mkstemp makes the file private; it gets the target's mode, or the one a plain new
        // file would get.
        mode_t mode = 0;
        if (existing) {
            mode = existing->st_mode & 07777;
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        if (fchmod(fd, mode) != 0)
            CannotWrite(errno);
        WriteAll(fd, bytes);
        if (fsync(fd) != 0)
            CannotWrite(errno);
        const int closed = close(fd);
        fd = -1;
        if (closed != 0)
            CannotWrite(errno);
        if (std::rename(temp.c_str(), target.c_str()) != 0)
            CannotWrite(errno);
    } catch (...) {
        if (fd >= 0)
            close(fd);
        unlink(temp.c_str());
        throw;
    }
}

} // namespace

bool IsWrittenInPlace(const std::string& path) {
    Target target;
    try {
        target = FinalTarget(path);
    } catch (const Exception&) {
        return false; // a loop of links: the write says so
    }
    struct stat info;
    return target.inProc || (stat(target.path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
                             !S_ISDIR(info.st_mode));
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    if (path.empty())
        CannotWrite(ENOENT);
    const Target target = FinalTarget(path);
    struct stat info;
    if (stat(target.path.c_str(), &info) != 0) {
        if (errno != ENOENT || target.inProc)
            CannotWrite(errno);
        WriteBeside(target.path, nullptr, bytes);
    } else if (S_ISDIR(info.st_mode)) {
        CannotWrite(EISDIR);
    } else if (S_ISREG(info.st_mode) && !target.inProc) {
        WriteBeside(target.path, &info, bytes);
    } else {
        WriteInPlace(target.path, S_ISFIFO(info.st_mode), target.inProc, bytes);
    }
}

std::string PngBytes(const TBitmap& picture) {
    const int width = picture.Width(), height = picture.Height();
    if (width <= 0 || height <= 0)
        throw Exception("cannot write an empty picture");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_BGR;
    // Rows are padded to a multiple of four bytes (see Bitmap.h).
    const png_int_32 stride = png_int_32((int64_t(width) * 3 + 3) & ~int64_t(3));
    const void* pixels = picture.ScanLine(0);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw Exception("cannot make the PNG: " + why);
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, stride, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw Exception("cannot make the PNG: " + why);
    }
    bytes.resize(size);
    return bytes;
}

void SavePngReplacing(const TBitmap& picture, const std::string& path) {
    WriteFileReplacing(path, PngBytes(picture));
}

} // namespace kt
