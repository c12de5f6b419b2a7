#include "ReadFile.h"

#include "kt/sysutils/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt {

namespace {

constexpr size_t kChunk = size_t(1) << 16;

[[noreturn]] void TooLarge(size_t limit) {
    throw Exception("larger than " + SizeText(limit) + ", the most that is read");
}

struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
};

} // namespace

std::string SizeText(size_t bytes) {
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (size_t(1) << 10) && bytes % (size_t(1) << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string ReadFileLimited(const std::string& path, size_t limit) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Exception(std::string("cannot open: ") + std::strerror(errno));
    const FileCloser closer{fd};
    struct stat info;
    if (fstat(fd, &info) != 0)
        throw Exception(std::string("cannot read: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        throw Exception("is a folder, not a file");
    std::string data;
    if (S_ISREG(info.st_mode)) {
        if (uint64_t(info.st_size) > limit)
            TooLarge(limit);
        // With room for the read that finds the end, which would otherwise double the string.
        data.reserve(size_t(info.st_size) + kChunk);
    }
    // Read one byte past the limit to tell a file of exactly `limit` bytes from a longer one.
    for (;;) {
        const size_t room = std::min(kChunk, limit + 1 - data.size());
        const size_t used = data.size();
        // Grown by doubling as usual, but never past what the limit can need: the step that
        // would reach the limit goes straight to it.
        if (used + room > data.capacity()) {
            size_t grown = std::max(used + room, 2 * data.capacity());
            if (grown >= limit)
                grown = limit + 1;
            data.reserve(grown);
        }
        data.resize(used + room);
        const ssize_t got = read(fd, data.data() + used, room);
        if (got < 0) {
            data.resize(used);
            if (errno == EINTR)
                continue;
            throw Exception(std::string("cannot read: ") + std::strerror(errno));
        }
        data.resize(used + size_t(got));
        if (got == 0)
            return data;
        if (data.size() > limit)
            TooLarge(limit);
    }
}

} // namespace kt
