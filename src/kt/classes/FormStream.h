#pragma once
// The binary form stream's building blocks: the value types, the signature, and the 16-bit
// resource header that form files on disk carry in front of the stream.
#include "kt/Export.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

enum TValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    // Codes above 20 mean different things to different producers; a reader takes 21 as an
    // 8-byte double and writers never emit it.
    vaDouble = 21,
};

inline constexpr std::string_view kFilerSignature = "TPF0";

// The one nesting limit of every reader and writer, text and binary: components nested more
// than this below the root, and values (lists, collections, their items' values) more than
// this inside a property's value, counted apart, are refused as malformed.
inline constexpr int kMaxNesting = 200;

// Prefix flags of a component entry.
enum : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

// Whether the bytes start with a resource header (0xFF, type 10).
KT_API bool HasResourceHeader(std::string_view data);
// The "TPF0" stream of `data`: the bytes themselves, or what follows a valid resource header.
// Raises EReadError for a malformed header or a stream without the signature.
KT_API std::string_view FormStreamOf(std::string_view data);
// The stream with a resource header in front, named after `className` in upper case.
KT_API std::string AddResourceHeader(std::string_view stream, std::string_view className);
// Only the header, for a stream of `streamBytes` bytes that follows it.
KT_API std::string ResourceHeader(size_t streamBytes, std::string_view className);

} // namespace kt
