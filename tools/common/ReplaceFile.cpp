#include "ReplaceFile.h"

#include "sysutils/SysUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kt {

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// mkstemp makes the file private; the picture gets the mode a plain new file would.
void GiveUsualMode(int fd) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

} // namespace

void SavePngReplacing(const TBitmap& picture, const std::string& path) {
    const std::filesystem::path target(path);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        throw Exception("cannot write: " + ErrnoText());
    GiveUsualMode(fd);
    close(fd);
    try {
        picture.SaveToFile(temp);
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = ErrnoText();
        std::remove(temp.c_str());
        throw Exception("cannot write: " + why);
    }
}

} // namespace kt
