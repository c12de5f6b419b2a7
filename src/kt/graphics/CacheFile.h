#pragma once
// Files that outlive the program in the cache directory: read in one go, written whole.
#include <optional>
#include <string>

namespace kt {

// The file's bytes, if it is a regular file of at most `maxBytes`; a FIFO put in its place is
// not waited for. One byte more than its size is asked, so a file that grew meanwhile shows.
std::optional<std::string> ReadCacheFile(const std::string& path, size_t maxBytes);
// A new file beside `path`, renamed over it when complete, in `directory` (made private if
// missing). No fsync: a file that a crash cuts short fails to read and is made again.
void WriteCacheFile(const std::string& directory, const std::string& path,
                    const std::string& bytes);

} // namespace kt
