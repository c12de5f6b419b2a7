#include "kt/classes/ClassInfo.h"

#include "kt/classes/Exceptions.h"

#include <algorithm>
#include <map>

namespace kt {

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
        m_declared = parent->m_declared;
        m_published = parent->m_published;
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
template <class V> auto FindByName(V& items, std::string_view name) {
    return std::find_if(items.begin(), items.end(),
                        [&](const auto& p) { return SameText(p->Name, name); });
}
} // namespace

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
    auto it = FindByName(m_published, name);
    return it == m_published.end() ? nullptr : *it;
}

const TPropInfo* TClassInfo::FindDeclared(std::string_view name) const {
    auto it = FindByName(m_declared, name);
    return it == m_declared.end() ? nullptr : *it;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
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
    m_own.push_back(std::make_unique<TPropInfo>(std::move(prop)));
    const TPropInfo* p = m_own.back().get();
    // A redeclared property takes the place of the base's; a newly published one goes last.
    auto replace = [&](std::vector<const TPropInfo*>& list, bool append) {
        auto it = FindByName(list, p->Name);
        if (it != list.end())
            *it = p;
        else if (append)
            list.push_back(p);
    };
    replace(m_declared, true);
    auto pub = FindByName(m_published, p->Name);
    if (pub != m_published.end()) {
        if (p->Published)
            *pub = p;
        else
            m_published.erase(pub);
    } else if (p->Published) {
        m_published.push_back(p);
    }
    return *m_own.back();
}

void TClassInfo::AddField(TFieldInfo field) {
    m_fields.push_back(std::move(field));
}

void TClassInfo::AddMethod(TMethodInfo method) {
    m_methods.push_back(std::move(method));
}

namespace {
std::map<std::string, const TClassInfo*>& Registry() {
    static std::map<std::string, const TClassInfo*> registry;
    return registry;
}
std::map<std::string, const TClassInfo& (*)()>& OnDemand() {
    static std::map<std::string, const TClassInfo& (*)()> onDemand;
    return onDemand;
}
std::string Key(std::string_view name) {
    std::string k(name);
    for (char& c : k)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return k;
}
} // namespace

void RegisterClass(const TClassInfo& info) {
    std::string key = Key(info.Name());
    OnDemand().erase(key);
    Registry()[std::move(key)] = &info;
}

void RegisterClassOnDemand(std::string_view name, const TClassInfo& (*info)()) {
    std::string key = Key(name);
    Registry().erase(key);
    OnDemand()[std::move(key)] = info;
}

void RegisterClasses(std::initializer_list<const TClassInfo*> infos) {
    for (const TClassInfo* info : infos)
        RegisterClass(*info);
}

void UnRegisterClass(const TClassInfo& info) {
    const std::string key = Key(info.Name());
    if (auto it = Registry().find(key); it != Registry().end() && it->second == &info)
        Registry().erase(it);
    if (auto it = OnDemand().find(key); it != OnDemand().end() && &it->second() == &info)
        OnDemand().erase(it);
}

const TClassInfo* GetClass(std::string_view name) {
    const std::string key = Key(name);
    if (auto it = Registry().find(key); it != Registry().end())
        return it->second;
    auto it = OnDemand().find(key);
    if (it == OnDemand().end())
        return nullptr;
    const TClassInfo& info = it->second();
    OnDemand().erase(it);
    Registry()[key] = &info;
    return &info;
}

const TClassInfo& FindClass(std::string_view name) {
    if (const TClassInfo* c = GetClass(name))
        return *c;
    throw EClassNotFound(FormatMessage("Class %s not found", {name}));
}

} // namespace kt
