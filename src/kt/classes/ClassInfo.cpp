/*
 * Holds the run-time description of a class and the process-wide table that finds a description by
 * class name. A description starts with a copy of its parent's property lists, so a property
 * lookup searches a single index, while fields and methods are found by walking up the parents.
 * New properties are first created, then filled in by the caller, and can be found only once
 * ListNewProperties has entered them. Registration uses two maps, one of finished descriptions and
 * one of functions that supply a description when first asked for; GetClass moves a name from the
 * second to the first.
 */
#include "kt/classes/ClassInfo.h"

#include "kt/classes/Exceptions.h"

#include <algorithm>
#include <map>

namespace kt {

// Judged by whether the setter for the property's kind is present. A Class property has no setter
// of its own and still counts as writable, because the nested object is changed through its own
// properties.
bool TPropInfo::ReadOnly() const {
    switch (Kind()) {
    case TTypeKind::Integer:
    case TTypeKind::Enumeration:
    case TTypeKind::Set:
        return !SetOrd;
    case TTypeKind::Float:
        return !SetFloat;
    case TTypeKind::String:
        return !SetStr;
    case TTypeKind::Class:
        return false;
    case TTypeKind::Component:
        return !SetComponent;
    case TTypeKind::Method:
        return !SetMethod;
    }
    return true;
}

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent)
    : m_name(std::move(name)), m_parent(parent) {
    if (parent) {
        // These are copies of pointers to properties the parent owns, so the parent must outlive
        // this class. Whatever the parent lists after this point does not reach it.
        m_declared = parent->m_declared;
        m_published = parent->m_published;
        m_index = parent->m_index;
        // Not inherited: the parent's factory would create an object of the parent class.
        m_factory = nullptr;
    }
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        if (c == &other)
            return true;
    }
    return false;
}

namespace {
// FNV-1a over the case-folded bytes, so names that SameText takes as equal hash alike.
uint32_t NameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // The uint8_t cast keeps a byte above 127 from being sign-extended into the upper bits of the
    // hash.
    for (char c : name)
        h = (h ^ uint8_t(FoldAsciiCase(c))) * 16777619u;
    return h;
}
} // namespace

const TClassInfo::TNameEntry* TClassInfo::FindEntry(std::string_view name, uint32_t hash) const {
    auto it = std::lower_bound(m_index.begin(), m_index.end(), hash,
                               [](const TNameEntry& e, uint32_t h) { return e.Hash < h; });
    // Different names can share a hash, so the whole run of equal hashes is compared by text.
    for (; it != m_index.end() && it->Hash == hash; ++it) {
        if (SameText(it->Prop->Name, name))
            return &*it;
    }
    return nullptr;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
    const TNameEntry* e = FindEntry(name, NameHash(name));
    // A property redeclared as unpublished gives null here, even if the base published it, since
    // List has overwritten the base's entry.
    return e && e->Published ? e->Prop : nullptr;
}

const TPropInfo* TClassInfo::FindDeclared(std::string_view name) const {
    const TNameEntry* e = FindEntry(name, NameHash(name));
    return e ? e->Prop : nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
    // Starts at this class, so a field declared here hides one of the same name in a base.
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        for (const TFieldInfo& f : c->m_fields) {
            if (SameText(f.Name, name))
                return &f;
        }
    }
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        for (const TMethodInfo& m : c->m_methods) {
            if (SameText(m.Name, name))
                return &m;
        }
    }
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethodByCode(TGenericCode code) const {
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        for (const TMethodInfo& m : c->m_methods) {
            if (m.Code == code)
                return &m;
        }
    }
    return nullptr;
}

const TClassInfo* TClassInfo::FindFieldClass(std::string_view className) const {
    for (const TClassInfo* c = this; c; c = c->m_parent) {
        for (const TFieldInfo& f : c->m_fields) {
            const TClassInfo& fc = f.FieldClass();
            if (SameText(fc.Name(), className))
                return &fc;
        }
    }
    return nullptr;
}

TPropInfo& TClassInfo::AddProperty(TPropInfo prop) {
    // Lists what NewProperty left pending, so that declaration order is kept; the second call then
    // enters just this property.
    ListNewProperties();
    m_own.push_back(std::make_unique<TPropInfo>(std::move(prop)));
    ListNewProperties();
    return *m_own.back();
}

TPropInfo& TClassInfo::NewProperty(std::string name, const TTypeInfo& type) {
    // Each property has its own heap block, so the returned reference stays valid as m_own grows.
    // It is not listed yet because the caller may still change Published, which List copies into
    // the index.
    auto& p = m_own.emplace_back(std::make_unique<TPropInfo>());
    p->Name = std::move(name);
    p->Type = &type;
    return *p;
}

void TClassInfo::ListNewProperties() {
    // Once per class, not per property (AddProperty lists one at a time).
    if (const size_t added = m_own.size() - m_listed; added > 1) {
        m_declared.reserve(m_declared.size() + added);
        m_published.reserve(m_published.size() + added);
        m_index.reserve(m_index.size() + added);
    }
    // m_listed counts the properties already entered, so a repeated call does nothing. With 5
    // owned and 3 listed, entries 3 and 4 are added.
    for (; m_listed < m_own.size(); ++m_listed)
        List(m_own[m_listed].get());
}

void TClassInfo::List(const TPropInfo* p) {
    const uint32_t hash = NameHash(p->Name);
    // A redeclared property takes the place of the base's; a newly published one goes last.
    if (auto* found = const_cast<TNameEntry*>(FindEntry(p->Name, hash))) {
        // Kept before the entry is overwritten, as both lists are searched for this pointer.
        const TPropInfo* old = found->Prop;
        *std::find(m_declared.begin(), m_declared.end(), old) = p;
        if (found->Published) {
            auto pub = std::find(m_published.begin(), m_published.end(), old);
            if (p->Published)
                *pub = p;
            else
                m_published.erase(pub);
        } else if (p->Published) {
            // If the base has A and C published and B not, publishing B leaves the declared order
            // A, B, C but makes the published order A, C, B.
            m_published.push_back(p);
        }
        // The hash stays as it is: names equal but for case hash alike, so the index remains
        // sorted.
        found->Prop = p;
        found->Published = p->Published;
        return;
    }
    m_declared.push_back(p);
    if (p->Published)
        m_published.push_back(p);
    // FindEntry's binary search relies on this order by hash; a new entry goes after those with an
    // equal hash.
    auto at = std::upper_bound(m_index.begin(), m_index.end(), hash,
                               [](uint32_t h, const TNameEntry& e) { return h < e.Hash; });
    m_index.insert(at, {hash, p->Published, p});
}

void TClassInfo::AddField(TFieldInfo field) {
    m_fields.push_back(std::move(field));
}

void TClassInfo::AddMethod(TMethodInfo method) {
    m_methods.push_back(std::move(method));
}

namespace {
// Orders names as their case-folded forms do, so a lookup needs no folded copy.
struct TTextLess {
    using is_transparent = void;
    // Neither of "TFont" and "tfont" is less than the other, so they are one key in the maps. When
    // one name is a prefix of the other, the shorter comes first.
    bool operator()(std::string_view a, std::string_view b) const {
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            const auto x = uint8_t(FoldAsciiCase(a[i])), y = uint8_t(FoldAsciiCase(b[i]));
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    }
};
template <class V> using TByName = std::map<std::string, V, TTextLess>;

// A local static is built on first call, so classes can be registered from static initializers in
// any order.
TByName<const TClassInfo*>& Registry() {
    static TByName<const TClassInfo*> registry;
    return registry;
}
TByName<const TClassInfo& (*)()>& OnDemand() {
    static TByName<const TClassInfo& (*)()> onDemand;
    return onDemand;
}
} // namespace

// The latest registration of a name wins, and the name is removed from the other map so that it
// stays in one of them. The address is stored, so the description must outlive its entry.
void RegisterClass(const TClassInfo& info) {
    if (auto it = OnDemand().find(info.Name()); it != OnDemand().end())
        OnDemand().erase(it);
    Registry().insert_or_assign(info.Name(), &info);
}

void RegisterClassOnDemand(std::string_view name, const TClassInfo& (*info)()) {
    if (auto it = Registry().find(name); it != Registry().end())
        Registry().erase(it);
    OnDemand().insert_or_assign(std::string(name), info);
}

void RegisterClasses(std::initializer_list<const TClassInfo*> infos) {
    for (const TClassInfo* info : infos)
        RegisterClass(*info);
}

void UnRegisterClass(const TClassInfo& info) {
    const std::string_view key = info.Name();
    // The on-demand entry first: building the description may register it (and take that
    // entry away, as in GetClass).
    if (auto it = OnDemand().find(key); it != OnDemand().end() && &it->second() == &info) {
        // Searched again because the call above may have erased the entry and left the iterator
        // invalid.
        if (it = OnDemand().find(key); it != OnDemand().end())
            OnDemand().erase(it);
    }
    // Compared by address, so another class registered under the same name is left alone.
    if (auto it = Registry().find(key); it != Registry().end() && it->second == &info)
        Registry().erase(it);
}

const TClassInfo* GetClass(std::string_view name) {
    if (auto it = Registry().find(name); it != Registry().end())
        return it->second;
    auto it = OnDemand().find(name);
    if (it == OnDemand().end())
        return nullptr;
    // Building the description may register classes, itself among them.
    const TClassInfo& info = it->second();
    // The iterator may be invalid after the call, hence the new search.
    if (it = OnDemand().find(name); it != OnDemand().end())
        OnDemand().erase(it);
    // Later calls for this name return from the first lookup without calling the function again.
    Registry().insert_or_assign(std::string(name), &info);
    return &info;
}

// For callers that cannot go on without the class: throws where GetClass returns null.
const TClassInfo& FindClass(std::string_view name) {
    if (const TClassInfo* c = GetClass(name))
        return *c;
    throw EClassNotFound(FormatMessage("Class %s not found", {name}));
}

} // namespace kt
