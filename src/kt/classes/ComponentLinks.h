#pragma once
// The components to tell when one is freed (both ways of a FreeNotification): added, removed
// and taken in constant time, so that one popup menu shared by 100,000 controls costs no more
// per control than one shared by two. Kept in the order added, but that a removal moves the
// last one into the place it leaves.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace kt {

class TComponent;

class TComponentLinks {
public:
    bool Empty() const { return m_list.empty(); }
    // Once each: adding one that is there changes nothing.
    void Add(TComponent* component);
    void Remove(const TComponent* component);
    TComponent* TakeLast();

private:
    // The index in m_list, or m_list.size() when not there.
    size_t Find(const TComponent* component) const;

    std::vector<TComponent*> m_list;
    std::unordered_map<const TComponent*, size_t> m_at; // index in m_list, once it is long
};

} // namespace kt
