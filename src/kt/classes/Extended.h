#pragma once
// The 10-byte x87 extended float of form streams, converted without relying on the host's
// long double layout.
#include "kt/Export.h"

#include <array>
#include <cstdint>

namespace kt {

using TExtendedBytes = std::array<uint8_t, 10>;

// The value of the bytes; an unnormal encoding gives the number its mantissa and exponent
// mean. Infinities and NaNs come out as such.
KT_API long double ExtendedToLongDouble(const TExtendedBytes& bytes);
// The canonical encoding of a value (normalised mantissa; 0 as ten zero bytes).
KT_API TExtendedBytes LongDoubleToExtended(long double value);

} // namespace kt
