#pragma once
// What the component model knows about a class: its name and base, how to make one, its
// published properties in declaration order (the base's first), and the published fields and
// methods through which a form stream names the root's components and handlers. A registry
// finds classes by name.
#include "kt/Export.h"
#include "kt/classes/NotifyEvent.h"
#include "kt/classes/TypeInfo.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace kt {

class TClassInfo;
class TComponent;
class TFiler;

// An object seen through its class description. For a class derived from TObject, Ptr is the
// object's TObject* (as void*); for another registered class (TFont), a pointer to it.
struct KT_API TInstance {
    void* Ptr = nullptr;
    const TClassInfo* Class = nullptr;
    explicit operator bool() const { return Ptr && Class; }
};

struct KT_API TPropInfo {
    std::string Name;
    const TTypeInfo* Type = nullptr;
    bool Published = true;

    // Integer, Enumeration, Set (bits by ordinal).
    std::function<int64_t(const void*)> GetOrd;
    std::function<void(void*, int64_t)> SetOrd;
    std::function<std::string(const void*)> GetStr;
    std::function<void(void*, const std::string&)> SetStr;
    std::function<double(const void*)> GetFloat;
    std::function<void(void*, double)> SetFloat;
    // Class: the nested object, or an empty instance when there is none.
    std::function<TInstance(void*)> GetObject;
    // Component: the referenced component and the class it must derive from.
    std::function<TComponent*(const void*)> GetComponent;
    std::function<void(void*, TComponent*)> SetComponent;
    const TClassInfo& (*ComponentClass)() = nullptr;
    // Method: the signature that a handler must have.
    std::type_index Signature = typeid(void);
    std::function<TGenericMethod(const void*)> GetMethod;
    std::function<void(void*, TGenericMethod)> SetMethod;

    // Stream default of an ordinal; none means always stored.
    std::optional<int64_t> Default;
    // When set, decides alone whether the value is written.
    std::function<bool(const void*)> Stored;
    bool NeverStored = false;

    TTypeKind Kind() const { return Type->Kind; }
    bool ReadOnly() const;
};

// A published field of a root class: the reader sets it when a component of that name is made.
struct KT_API TFieldInfo {
    std::string Name;
    const TClassInfo& (*FieldClass)() = nullptr;
    std::function<void(TObject*, TComponent*)> Set;
    std::function<TComponent*(const TObject*)> Get;
};

// A published method of a root class, which events in a stream name.
struct KT_API TMethodInfo {
    std::string Name;
    std::type_index Signature = typeid(void);
    TGenericCode Code = nullptr;
};

using TComponentFactory = TComponent* (*)(TComponent* owner);
// What a registered class that is not a TPersistent streams beyond its published properties
// (TIcon's "Data"), as TPersistent::DefineProperties does for persistent objects.
using TDefinePropertiesFn = std::function<void(void* object, TFiler& filer)>;

class KT_API TClassInfo {
public:
    TClassInfo(std::string name, const TClassInfo* parent);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const std::string& Name() const { return m_name; }
    const TClassInfo* Parent() const { return m_parent; }
    bool InheritsFrom(const TClassInfo& other) const;
    // Makes a component of this class; null for classes that cannot be made by name.
    TComponentFactory Factory() const { return m_factory; }
    const TDefinePropertiesFn& DefineProperties() const { return m_defineProperties; }

    // Published properties in stream order, the base's first.
    const std::vector<const TPropInfo*>& Properties() const { return m_published; }
    // A published property by name, case-insensitive.
    const TPropInfo* FindProperty(std::string_view name) const;
    // Also the properties that a base declares without publishing them.
    const TPropInfo* FindDeclared(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TMethodInfo* FindMethodByCode(TGenericCode code) const;
    // The class of a published field whose class is named `className` (the root's own
    // classes, found before the global registry).
    const TClassInfo* FindFieldClass(std::string_view className) const;

    // Building; used by TClassBuilder.
    void SetFactory(TComponentFactory factory) { m_factory = factory; }
    void SetDefineProperties(TDefinePropertiesFn fn) { m_defineProperties = std::move(fn); }
    TPropInfo& AddProperty(TPropInfo prop);
    // A property made in its final place, filled by the caller and listed by
    // ListNewProperties (after its modifiers have run), in the order made.
    TPropInfo& NewProperty(std::string name, const TTypeInfo& type);
    void ListNewProperties();
    void AddField(TFieldInfo field);
    void AddMethod(TMethodInfo method);

private:
    // The declared properties by the case-folded hash of their names, sorted by it, with
    // whether each is published here: lookups without scanning every name.
    struct TNameEntry {
        uint32_t Hash;
        bool Published;
        const TPropInfo* Prop;
    };
    const TNameEntry* FindEntry(std::string_view name, uint32_t hash) const;
    void List(const TPropInfo* p);

    std::string m_name;
    const TClassInfo* m_parent;
    TComponentFactory m_factory = nullptr;
    TDefinePropertiesFn m_defineProperties;
    std::vector<std::unique_ptr<TPropInfo>> m_own;
    std::vector<const TPropInfo*> m_declared;  // base's and own, published or not
    std::vector<const TPropInfo*> m_published; // in stream order
    std::vector<TNameEntry> m_index;
    size_t m_listed = 0; // of m_own
    std::vector<TFieldInfo> m_fields;
    std::vector<TMethodInfo> m_methods;
};

// The global registry of classes that a stream may name.
KT_API void RegisterClass(const TClassInfo& info);
KT_API void RegisterClasses(std::initializer_list<const TClassInfo*> infos);
KT_API void UnRegisterClass(const TClassInfo& info);
// Registers the class that `info` gives under `name` when a stream first names it: a program
// builds the descriptions of only the classes it reads.
KT_API void RegisterClassOnDemand(std::string_view name, const TClassInfo& (*info)());
// Null when unknown.
KT_API const TClassInfo* GetClass(std::string_view name);
// Raises EClassNotFound ("Class %s not found").
KT_API const TClassInfo& FindClass(std::string_view name);

} // namespace kt
