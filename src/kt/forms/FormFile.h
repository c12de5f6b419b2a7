#pragma once
// Form files read at run time: the text form ("object Form1: TForm1 ... end") or the binary
// stream, bare ("TPF0") or behind a resource header, as formconv and form-render take them.
#include "kt/Export.h"

#include <cstddef>
#include <string>

namespace kt {

// The most a form file may hold; the largest real form seen is about 3 MB.
inline constexpr std::size_t kMaxFormFileBytes = std::size_t(64) << 20;

// The bare binary stream ("TPF0") of the form file at `fileName`, the form a stream takes in
// TApplication::CreateFormFromFile and in a program's resources. Raises Exception ("cannot
// read FILE: REASON", "FILE is not a form file", "FILE is larger than 64 MiB"), EParserError
// for a text form that does not parse and EReadError for a damaged resource header; the
// message names the file.
KT_API std::string ReadFormFile(const std::string& fileName);

} // namespace kt
