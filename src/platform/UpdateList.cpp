/*
 * Keeps slots sorted by key so that insertion and removal can use binary search. Removal only
 * empties a slot, which keeps the indices of a running walk valid; compact() later erases the
 * holes.
 */
#include "platform/UpdateList.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace platform {

std::uint64_t UpdateList::keyOf(const Component& c) {
    // The low 20 bits hold the component index, so it must stay below 1048576; order 3, index 2
    // gives 3145730.
    return (c.gameObject().sceneOrder() << 20) | c.indexInObject();
}

void UpdateList::add(Component* c) {
    if (walking)
        held.push_back(c);
    else
        insert(c);
}

void UpdateList::insert(Component* c) {
    std::uint64_t key = keyOf(*c);
    auto at = std::lower_bound(slots.begin(), slots.end(), key,
                               [](const Slot& s, std::uint64_t k) { return s.key < k; });
    // A hole with the same key is refilled, which avoids a duplicate key.
    if (at != slots.end() && at->key == key && !at->component) {
        at->component = c;
        --holes;
        return;
    }
    slots.insert(at, {key, c});
}

void UpdateList::remove(Component* c) {
    if (auto it = std::find(held.begin(), held.end(), c); it != held.end()) {
        held.erase(it);
        return;
    }
    std::uint64_t key = keyOf(*c);
    auto at = std::lower_bound(slots.begin(), slots.end(), key,
                               [](const Slot& s, std::uint64_t k) { return s.key < k; });
    if (at != slots.end() && at->key == key && at->component == c) {
        at->component = nullptr;
        ++holes;
    }
}

void UpdateList::compact() {
    if (holes == 0) return;
    std::erase_if(slots, [](const Slot& s) { return !s.component; });
    holes = 0;
}

}  // namespace platform
