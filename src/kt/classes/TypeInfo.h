#pragma once
// Descriptions of the value types of published properties: what a stream writes for a value
// and how a name in a stream turns back into it.
#include "kt/Export.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

enum class TTypeKind : uint8_t {
    Integer,     // any integer; may have names for some values (clBtnFace, crDefault)
    Enumeration, // ordinals with value names; Boolean is one
    Set,         // bits by the ordinals of an enumeration
    Float,
    String,
    Class,     // a nested persistent object, streamed as its own properties under a dotted path
    Component, // a reference to a component, by name, resolved after reading
    Method,    // an event, bound to a published method of the root by name
};

struct KT_API TTypeInfo {
    std::string Name;
    TTypeKind Kind = TTypeKind::Integer;
    // Integer: the range that a value must lie in.
    int64_t MinValue = INT32_MIN;
    int64_t MaxValue = INT32_MAX;
    // Integer: names for some values; either may be empty.
    std::function<std::optional<int64_t>(std::string_view)> IdentToInt;
    std::function<std::optional<std::string>(int64_t)> IntToIdent;
    // Enumeration: the value names by ordinal.
    std::vector<std::string> EnumNames;
    // Set: the enumeration of its elements.
    const TTypeInfo* ElementType = nullptr;

    // Enumeration: the ordinal of a value name (case-insensitive), if it is one.
    std::optional<int64_t> EnumValue(std::string_view name) const;
    bool IsBoolean() const;
};

KT_API TTypeInfo MakeEnumType(std::string name, std::vector<std::string> valueNames);
KT_API TTypeInfo MakeSetType(std::string name, const TTypeInfo& elementType);
KT_API TTypeInfo MakeIntegerType(std::string name, int64_t minValue, int64_t maxValue);

KT_API const TTypeInfo& IntegerTypeInfo(); // 32-bit signed
KT_API const TTypeInfo& Int64TypeInfo();   // 64-bit signed
KT_API const TTypeInfo& BooleanTypeInfo(); // False, True
KT_API const TTypeInfo& StringTypeInfo();
KT_API const TTypeInfo& FloatTypeInfo();
KT_API const TTypeInfo& MethodTypeInfo();
KT_API const TTypeInfo& ClassTypeInfo();
KT_API const TTypeInfo& ComponentTypeInfo();

// Equal but for the case of ASCII letters; other bytes (UTF-8 included) compare exactly.
inline char FoldAsciiCase(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}
inline bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldAsciiCase(a[i]) != FoldAsciiCase(b[i]))
            return false;
    }
    return true;
}

} // namespace kt
