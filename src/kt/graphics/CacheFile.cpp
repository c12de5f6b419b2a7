/*
 * Reads small cache files into memory and replaces them through a temporary file and a rename, so
 * that a reader opening the path meets the old contents or the new ones and not a file still being
 * written.
 */
#include "kt/graphics/CacheFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kt {

namespace {

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from `done`; a signal before
        // any byte went out just repeats the call.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

std::optional<std::string> ReadCacheFile(const std::string& path, size_t maxBytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text;
    struct stat info;
    // A negative size would turn into a huge unsigned one and fail the limit too.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) <= maxBytes) {
        std::string data(size_t(info.st_size) + 1, '\0');
        size_t got = 0;
        while (got < data.size()) {
            ssize_t n = read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += size_t(n);
        }
        // Shorter than planned if the file shrank after fstat.
        data.resize(got);
        text = std::move(data);
    }
    close(fd);
    return text;
}

void WriteCacheFile(const std::string& directory, const std::string& path,
                    const std::string& bytes) {
    // The cache directory and the one holding it, private as the XDG cache directory is.
    if (size_t slash = directory.rfind('/'); slash != std::string::npos && slash > 0)
        mkdir(directory.substr(0, slash).c_str(), 0700);
    mkdir(directory.c_str(), 0700);
    std::string temp = path + ".XXXXXX";
    // mkostemp puts the chosen name into `temp`, which the rename and unlink below rely on.
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return;
    bool written = WriteAll(fd, bytes);
    // close comes first in the test so that it runs even after a failed write; its own error also
    // counts as a failure.
    written = close(fd) == 0 && written;
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0)
        unlink(temp.c_str());
}

} // namespace kt
