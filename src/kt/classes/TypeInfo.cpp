/*
 * Builds the records that say which ordinals and names a property type allows, and hands out one
 * shared record for each built-in type. The Make functions return a record for the caller to keep,
 * while the accessors at the end create theirs on the first call and return the same object from
 * then on, so its address can identify the type.
 */
#include "kt/classes/TypeInfo.h"

namespace kt {

std::optional<int64_t> TTypeInfo::EnumValue(std::string_view name) const {
    for (size_t i = 0; i < EnumNames.size(); ++i) {
        if (SameText(EnumNames[i], name))
            return int64_t(i);
    }
    return std::nullopt;
}

// Compares addresses, not contents: a copy of the Boolean record is not Boolean here.
bool TTypeInfo::IsBoolean() const {
    return this == &BooleanTypeInfo();
}

TTypeInfo MakeEnumType(std::string name, std::vector<std::string> valueNames) {
    TTypeInfo t;
    t.Name = std::move(name);
    t.Kind = TTypeKind::Enumeration;
    t.MinValue = 0;
    // Counted before the names are moved out; two names give 1, and an empty list gives -1, a
    // range without values.
    t.MaxValue = int64_t(valueNames.size()) - 1;
    t.EnumNames = std::move(valueNames);
    return t;
}

TTypeInfo MakeSetType(std::string name, const TTypeInfo& elementType) {
    TTypeInfo t;
    t.Name = std::move(name);
    t.Kind = TTypeKind::Set;
    // Only the address is kept, so the element type must outlive the set type.
    t.ElementType = &elementType;
    return t;
}

TTypeInfo MakeIntegerType(std::string name, int64_t minValue, int64_t maxValue) {
    TTypeInfo t;
    t.Name = std::move(name);
    t.Kind = TTypeKind::Integer;
    t.MinValue = minValue;
    t.MaxValue = maxValue;
    return t;
}

namespace {
TTypeInfo Simple(std::string name, TTypeKind kind) {
    TTypeInfo t;
    t.Name = std::move(name);
    t.Kind = kind;
    return t;
}
} // namespace

const TTypeInfo& IntegerTypeInfo() {
    static const TTypeInfo t = MakeIntegerType("Integer", INT32_MIN, INT32_MAX);
    return t;
}
const TTypeInfo& Int64TypeInfo() {
    static const TTypeInfo t = MakeIntegerType("Int64", INT64_MIN, INT64_MAX);
    return t;
}
const TTypeInfo& BooleanTypeInfo() {
    static const TTypeInfo t = MakeEnumType("Boolean", {"False", "True"});
    return t;
}
const TTypeInfo& StringTypeInfo() {
    static const TTypeInfo t = Simple("string", TTypeKind::String);
    return t;
}
const TTypeInfo& FloatTypeInfo() {
    static const TTypeInfo t = Simple("Double", TTypeKind::Float);
    return t;
}
const TTypeInfo& MethodTypeInfo() {
    static const TTypeInfo t = Simple("method", TTypeKind::Method);
    return t;
}
const TTypeInfo& ClassTypeInfo() {
    static const TTypeInfo t = Simple("class", TTypeKind::Class);
    return t;
}
const TTypeInfo& ComponentTypeInfo() {
    static const TTypeInfo t = Simple("component", TTypeKind::Component);
    return t;
}

} // namespace kt
