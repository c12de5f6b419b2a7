/*
 * Reads and writes published properties given as dotted paths. FindPropPath walks the path from
 * object to object; Find adds a check of the property's kind, and the typed getters and setters
 * then call the accessor of that kind on the holder found. Setters also pass CheckWritable before
 * they convert or write a value. IsPropStored applies a property's storing rules to a holder
 * already found, with IsStoredProp as its entry by path.
 */
#include "kt/classes/PropAccess.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/Exceptions.h"

namespace kt {

TInstance InstanceOf(TObject& object) {
    return detail::InstanceOf(object);
}

// Takes one segment per turn: for "Labels.Font.Height" the loop moves target to the Labels object,
// then to its Font, and returns that Font with the Height property. A doubled dot gives an empty
// segment, which is looked up like other names.
TPropPath FindPropPath(TObject& object, std::string_view path) {
    TInstance target = InstanceOf(object);
    for (;;) {
        size_t dot = path.find('.');
        std::string_view segment = path.substr(0, dot);
        const TPropInfo* prop = target.Class->FindProperty(segment);
        if (!prop)
            throw EPropertyError(FormatMessage("Property %s does not exist", {segment}));
        // The last segment returns before the kind test below, so a path may end at a property of
        // another kind, or at an object property without fetching the object.
        if (dot == std::string_view::npos)
            return {target, prop};
        if (prop->Kind() != TTypeKind::Class)
            throw EPropertyError(FormatMessage("Property %s holds no object", {segment}));
        target = prop->GetObject(target.Ptr);
        if (!target)
            throw EPropertyError(FormatMessage("Property %s holds no object", {segment}));
        path.remove_prefix(dot + 1);
    }
}

namespace {
TPropPath Find(TObject& object, std::string_view path, std::initializer_list<TTypeKind> kinds) {
    TPropPath p = FindPropPath(object, path);
    for (TTypeKind k : kinds) {
        if (p.Prop->Kind() == k)
            return p;
    }
    throw EPropertyError(FormatMessage("Property %s is not of the kind asked for", {path}));
}
constexpr auto kOrdinal = {TTypeKind::Integer, TTypeKind::Enumeration, TTypeKind::Set};

void CheckWritable(const TPropPath& p) {
    if (p.Prop->ReadOnly())
        throw EPropertyError(FormatMessage("Property %s is read-only", {p.Prop->Name}));
}
} // namespace

int64_t GetOrdProp(TObject& object, std::string_view path) {
    TPropPath p = Find(object, path, kOrdinal);
    return p.Prop->GetOrd(p.Target.Ptr);
}

void SetOrdProp(TObject& object, std::string_view path, int64_t value) {
    TPropPath p = Find(object, path, kOrdinal);
    CheckWritable(p);
    p.Prop->SetOrd(p.Target.Ptr, value);
}

std::string GetEnumProp(TObject& object, std::string_view path) {
    TPropPath p = Find(object, path, {TTypeKind::Integer, TTypeKind::Enumeration});
    int64_t v = p.Prop->GetOrd(p.Target.Ptr);
    const TTypeInfo& t = *p.Prop->Type;
    // An ordinal outside the name table, say 7 with three names, must not index it; it goes on to
    // IntToIdent, if set, and at last to its decimal text, "7".
    if (t.Kind == TTypeKind::Enumeration && v >= 0 && size_t(v) < t.EnumNames.size())
        return t.EnumNames[size_t(v)];
    if (t.IntToIdent) {
        if (auto name = t.IntToIdent(v))
            return *name;
    }
    return std::to_string(v);
}

void SetEnumProp(TObject& object, std::string_view path, std::string_view value) {
    TPropPath p = Find(object, path, {TTypeKind::Integer, TTypeKind::Enumeration});
    CheckWritable(p);
    const TTypeInfo& t = *p.Prop->Type;
    std::optional<int64_t> v;
    if (t.Kind == TTypeKind::Enumeration)
        v = t.EnumValue(value);
    else if (t.IdentToInt)
        v = t.IdentToInt(value);
    if (!v)
        throw EPropertyError(FormatMessage("%s is not a %s", {value, t.Name}));
    p.Prop->SetOrd(p.Target.Ptr, *v);
}

std::string GetStrProp(TObject& object, std::string_view path) {
    TPropPath p = Find(object, path, {TTypeKind::String});
    return p.Prop->GetStr(p.Target.Ptr);
}

void SetStrProp(TObject& object, std::string_view path, const std::string& value) {
    TPropPath p = Find(object, path, {TTypeKind::String});
    CheckWritable(p);
    p.Prop->SetStr(p.Target.Ptr, value);
}

double GetFloatProp(TObject& object, std::string_view path) {
    TPropPath p = Find(object, path, {TTypeKind::Float});
    return p.Prop->GetFloat(p.Target.Ptr);
}

void SetFloatProp(TObject& object, std::string_view path, double value) {
    TPropPath p = Find(object, path, {TTypeKind::Float});
    CheckWritable(p);
    p.Prop->SetFloat(p.Target.Ptr, value);
}

TComponent* GetComponentProp(TObject& object, std::string_view path) {
    TPropPath p = Find(object, path, {TTypeKind::Component});
    return p.Prop->GetComponent(p.Target.Ptr);
}

void SetComponentProp(TObject& object, std::string_view path, TComponent* value) {
    TPropPath p = Find(object, path, {TTypeKind::Component});
    CheckWritable(p);
    p.Prop->SetComponent(p.Target.Ptr, value);
}

TGenericMethod GetMethodProp(TObject& object, std::string_view path) {
    TPropPath p = Find(object, path, {TTypeKind::Method});
    return p.Prop->GetMethod(p.Target.Ptr);
}

bool IsPropStored(TInstance target, const TPropInfo& prop) {
    // NeverStored and a Stored function returning false each rule the property out before its
    // value is read.
    if (prop.NeverStored)
        return false;
    if (prop.Stored && !prop.Stored(target.Ptr))
        return false;
    switch (prop.Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
        // With a Default of 5, a value of 5 is left out and 6 is stored; zero gets no special
        // treatment, so without a Default it is stored too.
        return !prop.Default || prop.GetOrd(target.Ptr) != *prop.Default;
    case TTypeKind::String:
        return !prop.GetStr(target.Ptr).empty();
    case TTypeKind::Float:
        // Compares by value, so -0.0 counts as zero and is left out, while a NaN differs from zero
        // and is stored.
        return prop.GetFloat(target.Ptr) != 0;
    case TTypeKind::Component:
        return prop.GetComponent(target.Ptr) != nullptr;
    case TTypeKind::Method:
        return prop.GetMethod(target.Ptr).Code != nullptr;
    case TTypeKind::Class:
        // Tests only that the nested object exists; its own properties are not compared with their
        // defaults here.
        return bool(prop.GetObject(target.Ptr));
    }
    return false;
}

bool IsStoredProp(TObject& object, std::string_view path) {
    TPropPath p = FindPropPath(object, path);
    return IsPropStored(p.Target, *p.Prop);
}

} // namespace kt
