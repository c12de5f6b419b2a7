/*
 * Turns an index that TList rejects into an EListError naming it.
 */
#include "kt/classes/List.h"

#include "kt/classes/Exceptions.h"

#include <string>

namespace kt {

void ListIndexError(int index) {
    throw EListError(FormatMessage("List index out of bounds (%d)", {std::to_string(index)}));
}

} // namespace kt
