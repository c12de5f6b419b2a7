#pragma once
// Reading a whole input file with an upper bound on its size, so that a huge file or an endless
// one (/dev/zero, a pipe that never ends) is refused instead of exhausting memory.
#include <cstddef>
#include <string>

namespace kt {

// The bytes of the file at `path`, at most `limit` of them. A regular file is measured before
// it is read; anything else (a pipe, a device) is read in chunks and given up on as soon as it
// holds more than `limit` bytes, so that at most `limit` plus one chunk is ever buffered.
// Raises kt::Exception: "cannot open: REASON", "is a folder", "cannot read: REASON", and for a
// file beyond the limit "larger than LIMIT, the most that is read".
std::string ReadFileLimited(const std::string& path, size_t limit);

// "64 MiB", "3 KiB" or "100 bytes": the size as a person would say it.
std::string SizeText(size_t bytes);

} // namespace kt
