#pragma once

#include <algorithm>
#include <vector>

namespace kestrel {

// Small operations on lists that the standard algorithms spell at length.
class ListUtil final {
public:
    ListUtil() = delete;

    // Removes the first element equal to `item`; whether there was one.
    template <class T, class U>
    static bool tryRemoveItem(std::vector<T>& list, const U& item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    }
};

}  // namespace kestrel
