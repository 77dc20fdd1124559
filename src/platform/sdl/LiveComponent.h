// LiveComponent: a process-wide "current" pointer of the engine's kits (MotorbikeController::current(),
// RoadNetwork::current(), the minimap's registered items), checked against the running engine before the
// window dereferences it. Such pointers outlive their objects when an engine is torn down without its hooks
// (tests run many engines in one process); reading them then would read freed memory.
#pragma once

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Weak.h"

namespace platform::sdl {

class LiveComponent {
public:
    // `candidate` if it is a component of a live object of the running engine, else nullptr. Walks the
    // engine's objects only when the candidate differs from the one checked last for this type.
    template <class T>
    static T* check(T* candidate) {
        static T* checkedPointer = nullptr;
        static Weak<T> checked;
        if (!candidate || !Engine::exists()) return nullptr;
        if (candidate == checkedPointer && checked.get() == candidate) return candidate;
        checkedPointer = nullptr;
        checked.reset();
        for (T* live : all<T>())
            if (live == candidate) {
                checkedPointer = candidate;
                checked = Weak<T>(candidate);
                return candidate;
            }
        return nullptr;
    }

    // Every component of type T on live objects of the running engine, in scene order.
    template <class T>
    static std::vector<T*> all() {
        if (!Engine::exists()) return {};
        return Engine::current().componentsOfType<T>();
    }
};

}  // namespace platform::sdl
