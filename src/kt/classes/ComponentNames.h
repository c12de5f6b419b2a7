#pragma once
// The names of an owner's components, so that finding one by name (and so checking that a new
// name is free) does not walk all of them. Case-insensitive, as component names compare.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kt {

class TComponent;

class TComponentNames {
public:
    void Add(std::string_view name, TComponent* component);
    void Remove(std::string_view name, TComponent* component);
    // The component of that name, the first in `order` where an owner let several in.
    TComponent* Find(std::string_view name, const std::vector<TComponent*>& order) const;

private:
    struct TFoldHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const;
    };
    struct TFoldEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::unordered_multimap<std::string, TComponent*, TFoldHash, TFoldEqual> m_names;
};

} // namespace kt
