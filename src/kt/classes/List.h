#pragma once
// An ordered list with checked indexes ("List index out of bounds (%d)"). It holds values;
// a list of owned objects holds std::unique_ptr.
#include "kt/Export.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace kt {

[[noreturn]] KT_API void ListIndexError(int index);

template <class T> class TList {
public:
    int Count() const { return int(m_items.size()); }
    // The index of the new item.
    int Add(T item) {
        m_items.push_back(std::move(item));
        return Count() - 1;
    }
    void Insert(int index, T item) {
        if (index < 0 || index > Count())
            ListIndexError(index);
        m_items.insert(m_items.begin() + index, std::move(item));
    }
    T& Items(int index) {
        Check(index);
        return m_items[size_t(index)];
    }
    const T& Items(int index) const {
        Check(index);
        return m_items[size_t(index)];
    }
    T& operator[](int index) { return Items(index); }
    const T& operator[](int index) const { return Items(index); }
    T& First() { return Items(0); }
    T& Last() { return Items(Count() - 1); }
    void Delete(int index) {
        Check(index);
        m_items.erase(m_items.begin() + index);
    }
    // Takes the item at `index` out of the list and returns it.
    T Extract(int index) {
        Check(index);
        T item = std::move(m_items[size_t(index)]);
        m_items.erase(m_items.begin() + index);
        return item;
    }
    template <class U> int IndexOf(const U& value) const {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i] == value)
                return int(i);
        }
        return -1;
    }
    void Clear() { m_items.clear(); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void Check(int index) const {
        if (index < 0 || index >= Count())
            ListIndexError(index);
    }
    std::vector<T> m_items;
};

} // namespace kt
