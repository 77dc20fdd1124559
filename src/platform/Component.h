// Component: base of every scene component (game scripts and engine parts alike).
//
// Lifecycle, as the game relies on it (pinned by tests/LifecycleTest.cpp):
//  - Scene load: the builder creates objects and components without calling any hook. When the scene goes
//  live,
//    every object that is active in hierarchy gets, component by component in creation order, awake() then
//    onEnable(); this happens for all objects before any start().
//  - An object inactive at load gets awake() (first activation only) and onEnable() synchronously inside the
//    setActive(true) that makes it active in hierarchy; onDisable() runs inside the setActive(false) that
//    makes it inactive. setEnabled(false/true) on one component does the same for that component alone.
//  - A component added at run time to an active object gets awake() and onEnable() inside addComponent().
//  - start() runs once per component before its first update(): components enabled before the update pass get
//  it
//    in this frame's start pass; components enabled during the update pass get it at the start of the next
//    frame.
//  - update() for every started, enabled component of an active object, in scene order; then timed sequences;
//    then lateUpdate().
//  - destroy(object) takes effect at the end of the frame; destroyImmediate(object) at once. Either way the
//    components get onDisable() (if enabled) and onDestroy() (if awoken); the object's sequences end; Weak
//    handles to it read empty. A newcomer destroyed in its own awake() gets no onEnable() or start().
//  - onApplicationQuit() on every live component when the application quits, before the scene is torn down.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/Sequence.h"
#include "platform/Weak.h"

namespace platform {

class GameObject;
class Transform;
class Collider;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    bool enabled() const { return isEnabled; }
    // Enables or disables this component alone, calling onEnable()/onDisable() when its state changes.
    void setEnabled(bool on);
    // Enabled and on an object that is active in hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Starts a timed sequence owned by this component's object; its first step runs before this returns.
    void startSequence(Sequence sequence);

    // Token shared with this component's object: expires when the object is destroyed.
    const LifeToken& lifeToken() const;

    // Hooks, all optional.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class UpdateList;
    friend void activateComponent(Component& c);

    std::uint32_t indexInObject() const { return index; }

    GameObject* owner = nullptr;
    std::uint32_t index = 0;  // position in its object's component list
    bool hasUpdate = false;   // overrides update() / lateUpdate(): the update passes list it
    bool hasLateUpdate = false;
    bool listed = false;  // in its scene's update lists (from its first enable until its object goes)
    bool isEnabled = true;
    bool awoken = false;
    bool enableInEffect = false;  // onEnable() ran and onDisable() has not yet
    bool started = false;
};

namespace detail {
// Whether T overrides the hook; an override the engine cannot see (a private one) counts as one.
template <class T>
constexpr bool overridesUpdate() {
    if constexpr (requires { &T::update; })
        return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool overridesLateUpdate() {
    if constexpr (requires { &T::lateUpdate; })
        return !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
    else
        return true;
}
}  // namespace detail

}  // namespace platform
