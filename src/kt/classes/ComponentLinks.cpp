#include "kt/classes/ComponentLinks.h"

#include <algorithm>

namespace kt {

namespace {
// Below this many, a look through the list is cheaper than an index (most components link to
// one or two others).
constexpr size_t kIndexFrom = 8;
} // namespace

size_t TComponentLinks::Find(const TComponent* component) const {
    if (!m_at.empty()) {
        auto it = m_at.find(component);
        return it == m_at.end() ? m_list.size() : it->second;
    }
    return size_t(std::find(m_list.begin(), m_list.end(), component) - m_list.begin());
}

void TComponentLinks::Add(TComponent* component) {
    if (Find(component) != m_list.size())
        return;
    m_list.push_back(component);
    if (!m_at.empty())
        m_at.emplace(component, m_list.size() - 1);
    else if (m_list.size() >= kIndexFrom)
        for (size_t i = 0; i < m_list.size(); ++i)
            m_at.emplace(m_list[i], i);
}

void TComponentLinks::Remove(const TComponent* component) {
    const size_t at = Find(component);
    if (at == m_list.size())
        return;
    m_at.erase(component);
    if (at + 1 != m_list.size()) {
        m_list[at] = m_list.back();
        if (!m_at.empty())
            m_at[m_list[at]] = at;
    }
    m_list.pop_back();
}

TComponent* TComponentLinks::TakeLast() {
    TComponent* last = m_list.back();
    m_list.pop_back();
    m_at.erase(last);
    return last;
}

} // namespace kt
