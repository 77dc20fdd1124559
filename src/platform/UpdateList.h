// UpdateList: the components of one scene that have an update (or a lateUpdate) hook, in scene order.
//
// The engine's update passes walk these lists instead of every object: most of a scene (the city's props, UI
// decoration) has nothing to update. A component enters its scene's list when it is first enabled and leaves
// it when its object is destroyed; a disabled one stays and is skipped by its flags, so enabling and
// disabling in the middle of a pass behave as before. Entries are kept sorted by (object order, component
// index), which is the order the scene's object list and each object's component list give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class Component;

class UpdateList {
public:
    static std::uint64_t keyOf(const Component& c);

    // Entries added during a walk are held until it ends (they have not started, so the walk would skip
    // them).
    void add(Component* c);
    void remove(Component* c);

    template <class F>
    void walk(F&& visit) {
        walking = true;
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i].component) visit(*slots[i].component);
        walking = false;
        for (Component* c : held) insert(c);
        held.clear();
    }

    // Drops the entries of destroyed components (end of frame, never during a walk).
    void compact();
    std::size_t size() const { return slots.size() - holes + held.size(); }

private:
    struct Slot {
        std::uint64_t key;
        Component* component;
    };
    void insert(Component* c);

    std::vector<Slot> slots;
    std::vector<Component*> held;
    std::size_t holes = 0;
    bool walking = false;
};

}  // namespace platform
