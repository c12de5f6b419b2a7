#pragma once
// Published properties by name, for streams, tools and tests: "Width", "Labels.Font.Height".
// Unknown names and wrong kinds raise EPropertyError.
#include "kt/Export.h"
#include "kt/classes/ClassInfo.h"
#include "kt/classes/Object.h"

#include <string>
#include <string_view>

namespace kt {

class TComponent;

KT_API TInstance InstanceOf(TObject& object);

// The property at the end of a dotted path, and the object that holds it.
struct KT_API TPropPath {
    TInstance Target;
    const TPropInfo* Prop = nullptr;
};
KT_API TPropPath FindPropPath(TObject& object, std::string_view path);

KT_API int64_t GetOrdProp(TObject& object, std::string_view path);
KT_API void SetOrdProp(TObject& object, std::string_view path, int64_t value);
// Enumerations by value name ("smHexadecimal"); integers with names by name or number.
KT_API std::string GetEnumProp(TObject& object, std::string_view path);
KT_API void SetEnumProp(TObject& object, std::string_view path, std::string_view value);
KT_API std::string GetStrProp(TObject& object, std::string_view path);
KT_API void SetStrProp(TObject& object, std::string_view path, const std::string& value);
KT_API double GetFloatProp(TObject& object, std::string_view path);
KT_API void SetFloatProp(TObject& object, std::string_view path, double value);
KT_API TComponent* GetComponentProp(TObject& object, std::string_view path);
KT_API void SetComponentProp(TObject& object, std::string_view path, TComponent* value);
KT_API TGenericMethod GetMethodProp(TObject& object, std::string_view path);

// Whether a writer writes the property: its stored rule holds and its value differs from the
// stream default (strings: not empty; references and events: set; no default: always).
KT_API bool IsPropStored(TInstance target, const TPropInfo& prop);
KT_API bool IsStoredProp(TObject& object, std::string_view path);

} // namespace kt
