#pragma once
// Data compiled into the program (form streams), found by name as raw-data resources are.
// A generated source registers each one at start-up with a TResourceRegistration.
#include "kt/Export.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kt {

// Registers `size` bytes at `data` (which must live as long as the program) under `name`;
// names compare case-insensitively, a later registration replaces an earlier one.
KT_API void RegisterResource(const std::string& name, const unsigned char* data, std::size_t size);
KT_API void UnregisterResource(const std::string& name);
KT_API std::optional<std::string_view> FindResource(std::string_view name);

struct KT_API TResourceRegistration {
    TResourceRegistration(const char* name, const unsigned char* data, std::size_t size) {
        RegisterResource(name, data, size);
    }
};

} // namespace kt
