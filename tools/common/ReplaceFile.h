#pragma once
// Writing a file so that a failure leaves the target as it was, and so that nothing the tool
// did not create is ever removed.
//
// - A symbolic link is followed (and kept): what it finally names is the target.
// - A regular file, or a name that does not exist yet: the bytes go to a new file beside the
//   target (".NAME.XXXXXX", with the mode the target has, or a new file would get), which is
//   flushed to the disk and renamed over the target only when complete. On any failure that
//   temporary file is removed; nothing else is.
// - Anything else that exists (a device such as /dev/null or /dev/full, a FIFO) is written in
//   place, since it cannot be replaced by renaming. A FIFO is opened without waiting: with no
//   process reading it, the write fails at once instead of blocking.
// - A name reached through /proc (/dev/stdout, /dev/fd/N) stands for an open descriptor and is
//   written in place too, appending to a file as the descriptor would.
// - A folder is refused.
//
// Every failure raises kt::Exception with a message that starts with "cannot write: ".
#include "kt/graphics/Bitmap.h"

#include <string>
#include <string_view>

namespace kt {

void WriteFileReplacing(const std::string& path, std::string_view bytes);

// Whether WriteFileReplacing writes `path` in place: a device, a FIFO, a name through /proc.
bool IsWrittenInPlace(const std::string& path);

// The picture as a PNG file's bytes (libpng, as TBitmap::SaveToFile writes it).
std::string PngBytes(const TBitmap& picture);

// PngBytes written with WriteFileReplacing.
void SavePngReplacing(const TBitmap& picture, const std::string& path);

} // namespace kt
