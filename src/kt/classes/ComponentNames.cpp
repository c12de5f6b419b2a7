#include "kt/classes/ComponentNames.h"

#include <algorithm>

namespace kt {

namespace {
// Names are identifiers, ASCII only.
char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
} // namespace

size_t TComponentNames::TFoldHash::operator()(std::string_view s) const {
    size_t h = 14695981039346656037ull;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(Fold(c))) * 1099511628211ull;
    return h;
}

bool TComponentNames::TFoldEqual::operator()(std::string_view a, std::string_view b) const {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Fold(x) == Fold(y); });
}

void TComponentNames::Add(std::string_view name, TComponent* component) {
    if (!name.empty())
        m_names.emplace(name, component);
}

void TComponentNames::Remove(std::string_view name, TComponent* component) {
    auto [first, last] = m_names.equal_range(name);
    for (auto it = first; it != last; ++it) {
        if (it->second == component) {
            m_names.erase(it);
            return;
        }
    }
}

TComponent* TComponentNames::Find(std::string_view name,
                                  const std::vector<TComponent*>& order) const {
    auto [first, last] = m_names.equal_range(name);
    if (first == last)
        return nullptr;
    if (std::next(first) == last)
        return first->second;
    for (TComponent* c : order) {
        for (auto it = first; it != last; ++it)
            if (it->second == c)
                return c;
    }
    return nullptr;
}

} // namespace kt
