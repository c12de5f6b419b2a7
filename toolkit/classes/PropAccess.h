#pragma once
// Published properties by name, for streams, tools and tests: "Width", "Labels.Font.Height".
// Unknown names and wrong kinds raise EPropertyError.
#include "classes/ClassInfo.h"
#include "classes/Object.h"

#include <string>
#include <string_view>

namespace kt {

class TComponent;

TInstance InstanceOf(TObject& object);

// The property at the end of a dotted path, and the object that holds it.
struct TPropPath {
    TInstance Target;
    const TPropInfo* Prop = nullptr;
};
TPropPath FindPropPath(TObject& object, std::string_view path);

int64_t GetOrdProp(TObject& object, std::string_view path);
void SetOrdProp(TObject& object, std::string_view path, int64_t value);
// Enumerations by value name ("smHexadecimal"); integers with names by name or number.
std::string GetEnumProp(TObject& object, std::string_view path);
void SetEnumProp(TObject& object, std::string_view path, std::string_view value);
std::string GetStrProp(TObject& object, std::string_view path);
void SetStrProp(TObject& object, std::string_view path, const std::string& value);
double GetFloatProp(TObject& object, std::string_view path);
void SetFloatProp(TObject& object, std::string_view path, double value);
TComponent* GetComponentProp(TObject& object, std::string_view path);
void SetComponentProp(TObject& object, std::string_view path, TComponent* value);
TGenericMethod GetMethodProp(TObject& object, std::string_view path);

// Whether a writer writes the property: its stored rule holds and its value differs from the
// stream default (strings: not empty; references and events: set; no default: always).
bool IsPropStored(TInstance target, const TPropInfo& prop);
bool IsStoredProp(TObject& object, std::string_view path);

} // namespace kt
