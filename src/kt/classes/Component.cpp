#include "kt/classes/Component.h"

#include "kt/classes/ClassBuilder.h"
#include "kt/classes/ComponentLinks.h"
#include "kt/classes/ComponentNames.h"

#include <algorithm>

namespace kt {

namespace {
bool g_nextLoading = false;
} // namespace

const TClassInfo& TComponent::StaticClass() {
    static const auto info = TClassBuilder<TComponent>("TComponent")
                                 .String("Name", &TComponent::Name, &TComponent::SetName)
                                 .NotStored()
                                 .Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
                                 .Build();
    return *info;
}

bool IsValidIdent(std::string_view name) {
    if (name.empty())
        return false;
    auto alpha = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!alpha(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

void TComponent::SetNextLoading(bool value) {
    g_nextLoading = value;
}

TComponent::TComponent(TComponent* owner) {
    if (g_nextLoading) {
        m_state.Include(csLoading);
        g_nextLoading = false;
    }
    if (owner)
        owner->InsertComponent(this);
}

bool ComponentLife(const TObject* object, std::weak_ptr<const void>& life) {
    const auto* component = dynamic_cast<const TComponent*>(object);
    if (!component)
        return false;
    if (!component->Destroying()) {
        if (!component->m_life)
            component->m_life = std::make_shared<const char>();
        life = component->m_life;
    }
    return true;
}

void TComponent::BeforeDestruction() {
    m_state.Include(csDestroying);
    m_life.reset();
}

TComponent::~TComponent() {
    if (!Destroying())
        TComponent::BeforeDestruction();
    while (m_freeNotifies && !m_freeNotifies->Empty()) {
        TComponent* other = m_freeNotifies->TakeLast();
        other->RemoveNotification(this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (m_owner)
        m_owner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError(FormatMessage("List index out of bounds (%d)", {std::to_string(index)}));
    return m_components[size_t(index)];
}

int TComponent::ComponentIndex() const {
    if (!m_owner)
        return -1;
    auto& list = m_owner->m_components;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TComponent::SetName(const std::string& value) {
    if (value == m_name)
        return;
    if (!value.empty() && !IsValidIdent(value))
        throw EComponentError(
            FormatMessage("'%s' is not a valid component name", {PrintableName(value)}));
    if (m_owner)
        m_owner->ValidateRename(this, m_name, value);
    else
        ValidateRename(nullptr, m_name, value);
    SetReference(false);
    if (m_owner && m_owner->m_names)
        m_owner->m_names->Remove(m_name, this);
    m_name = value;
    if (m_owner && !m_name.empty())
        m_owner->Names().Add(m_name, this);
    SetReference(true);
}

void TComponent::SetTag(intptr_t value) {
    if (value == m_tag)
        return;
    m_tag = value;
}

void TComponent::ValidateRename(TComponent* component, std::string_view curName,
                                std::string_view newName) {
    if (component && !SameText(curName, newName) && component->m_owner == this &&
        FindComponent(newName))
        throw EComponentError(
            FormatMessage("A component named %s already exists", {PrintableName(newName)}));
}

void TComponent::SetReference(bool enable) {
    if (!m_owner || m_name.empty())
        return;
    const TFieldInfo* field = m_owner->ClassInfo().FindField(m_name);
    if (!field)
        return;
    if (!enable) {
        if (field->Get && field->Get(m_owner) == this)
            field->Set(m_owner, nullptr);
    } else if (InheritsFrom(field->FieldClass())) {
        field->Set(m_owner, this);
    }
}

void TComponent::SetDesigning(bool value) {
    if (value)
        m_state.Include(csDesigning);
    else
        m_state.Exclude(csDesigning);
    for (TComponent* c : m_components)
        c->SetDesigning(value);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty() || !m_names)
        return nullptr;
    return m_names->Find(name, m_components);
}

TComponentLinks& TComponent::FreeNotifies() {
    if (!m_freeNotifies)
        m_freeNotifies = std::make_unique<TComponentLinks>();
    return *m_freeNotifies;
}

TComponentNames& TComponent::Names() {
    if (!m_names)
        m_names = std::make_unique<TComponentNames>();
    return *m_names;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->m_owner)
        component->m_owner->RemoveComponent(component);
    ValidateRename(component, "", component->m_name);
    Insert(component);
    component->SetReference(true);
    if (Designing())
        component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (component->m_owner != this)
        return;
    Notification(component, opRemove);
    component->SetReference(false);
    Remove(component);
}

void TComponent::Insert(TComponent* component) {
    m_components.push_back(component);
    if (!component->m_name.empty())
        Names().Add(component->m_name, component);
    component->m_owner = this;
}

void TComponent::Remove(TComponent* component) {
    // From the end: an owner frees its components last first.
    auto it = std::find(m_components.rbegin(), m_components.rend(), component);
    if (it != m_components.rend())
        m_components.erase(std::next(it).base());
    if (m_names)
        m_names->Remove(component->m_name, component);
    component->m_owner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        if (!last->Destroying())
            last->BeforeDestruction();
        Remove(last);
        delete last;
    }
}

void TComponent::Loaded() {
    m_state.Exclude(csLoading);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::GetChildren(const TGetChildProc& proc, TComponent* root) {
    if (root != this)
        return;
    for (TComponent* c : m_components) {
        if (!c->HasParent())
            proc(c);
    }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this)
        return;
    FreeNotifies().Add(component);
    component->FreeNotifies().Add(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    RemoveNotification(component);
    if (component)
        component->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* component) {
    if (m_freeNotifies)
        m_freeNotifies->Remove(component);
}

} // namespace kt
