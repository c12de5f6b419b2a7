#pragma once
// Components: named objects owned by another component, which frees them; the loading and
// designing states that form streams and designers set.
#include "kt/Export.h"
#include "kt/classes/Persistent.h"
#include "kt/classes/Set.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

enum TComponentStateFlag : uint8_t {
    csLoading,    // properties are being read from a form stream; the base Loaded clears it
    csReading,    // the reader is inside this component's data
    csWriting,    // the writer is inside this component's data
    csDestroying, // the destructor has begun
    csDesigning,  // a form designer edits the component
    csAncestor,
    csUpdating,
    csFixups,
    csInline,
};
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation : uint8_t { opInsert, opRemove };

class TComponentLinks;
class TComponentNames;

class KT_API TComponent : public TPersistent {
    KT_CLASS(TComponent, TPersistent)
public:
    // Joins `owner`'s components when there is one; the owner then frees it.
    explicit TComponent(TComponent* owner);
    // Frees the owned components (last first) and leaves the owner.
    ~TComponent() override;
    // Ends the component's life before its destructors run: sets csDestroying and drops the
    // handlers bound to it. The owner calls it before it frees an owned component, the
    // destructor for one freed directly. An override acts first, then calls the base.
    virtual void BeforeDestruction();

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return int(m_components.size()); }
    // Raises EListError for an index outside 0 .. ComponentCount - 1.
    TComponent* Components(int index) const;
    int ComponentIndex() const;

    const std::string& Name() const { return m_name; }
    // Refuses a name that is not an identifier ("'%s' is not a valid component name") or that
    // another component of the same owner bears ("A component named %s already exists").
    // Sets the owner's published field of the new name to this component.
    virtual void SetName(const std::string& value);
    intptr_t Tag() const { return m_tag; }
    void SetTag(intptr_t value);

    TComponentState ComponentState() const { return m_state; }
    bool Loading() const { return m_state.Contains(csLoading); }
    bool Designing() const { return m_state.Contains(csDesigning); }
    bool Destroying() const { return m_state.Contains(csDestroying); }
    // Sets or clears csDesigning on this component and everything it owns.
    void SetDesigning(bool value);

    // An owned component by name, case-insensitive; null when there is none.
    TComponent* FindComponent(std::string_view name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, last first.
    void DestroyComponents();

    // Called once everything of a form stream is read; the base ends the loading state.
    virtual void Loaded();
    // Reads this component's properties and children; override to act around reading (a form
    // scales its children when the stored text height differs).
    virtual void ReadState(TReader& reader);
    // The component that holds this one in a stream (the windowed parent of a control);
    // the reader calls SetParentComponent with the enclosing component.
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* value);
    virtual bool HasParent() const { return false; }
    // The components that a writer writes inside this one, in creation order. The base gives,
    // for the root, the owned components without a parent component.
    using TGetChildProc = std::function<void(TComponent*)>;
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);

    // Told when `component` joins or leaves this owner, or is freed after FreeNotification.
    // No one else is told: a component that refers to another asks with FreeNotification.
    virtual void Notification(TComponent* component, TOperation operation);
    // Asks to be told (Notification with opRemove) when `component` is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

protected:
    void IncludeState(TComponentStateFlag flag) { m_state.Include(flag); }
    void ExcludeState(TComponentStateFlag flag) { m_state.Exclude(flag); }
    // Refuses a rename of an owned component to a name that another one bears.
    virtual void ValidateRename(TComponent* component, std::string_view curName,
                                std::string_view newName);

private:
    friend class TReader;
    friend class TWriter;
    // The reader makes components through their factories; the next constructor to run
    // starts in the loading state, as the component's own constructor may rely on.
    static void SetNextLoading(bool value);
    void SetReference(bool enable);
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void RemoveNotification(TComponent* component);
    TComponentNames& Names();
    TComponentLinks& FreeNotifies();
    friend bool ComponentLife(const TObject* object, std::weak_ptr<const void>& life);

    // The owner frees this component; not owning in reverse.
    TComponent* m_owner = nullptr;
    // Owned: freed by DestroyComponents (component-model plumbing, hence raw pointers).
    std::vector<TComponent*> m_components;
    // The named ones of m_components by name; made with the first.
    std::unique_ptr<TComponentNames> m_names;
    // Not owned: components told when this one is freed, and vice versa; made with the first.
    std::unique_ptr<TComponentLinks> m_freeNotifies;
    std::string m_name;
    intptr_t m_tag = 0;
    TComponentState m_state;
    // Held weakly by the handlers bound to this component; made on the first binding and
    // released when its life ends.
    mutable std::shared_ptr<const void> m_life;
};

// Makes a component that `owner` frees: NewComponent<TLabel>(form). The owner must exist;
// a component without owner belongs in a std::unique_ptr.
template <class T, class... Args> T* NewComponent(TComponent* owner, Args&&... args);

KT_API bool IsValidIdent(std::string_view name);

} // namespace kt

#include "kt/classes/Exceptions.h"

#include <memory>

namespace kt {
template <class T, class... Args> T* NewComponent(TComponent* owner, Args&&... args) {
    if (!owner)
        throw EComponentError("A component made by NewComponent needs an owner");
    return std::make_unique<T>(owner, std::forward<Args>(args)...).release();
}
} // namespace kt
