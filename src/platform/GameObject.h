// GameObject: a named, tagged node of a scene with a transform, children and components.
// Owned by its Scene; created with Scene::createObject. Its own active flag and its parents' decide whether
// it is active in hierarchy; see Component.h for the hooks that activation calls.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Transform.h"
#include "platform/Weak.h"

namespace platform {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }

    bool activeSelf() const { return selfActive; }
    // Its own flag and all its parents'. Kept up to date on every change, since every frame asks it often.
    bool activeInHierarchy() const { return hierarchyActive; }
    // Shows or hides the object; runs onEnable()/onDisable() (and awake() on first activation) on every
    // component of this subtree whose active-in-hierarchy state changes, before it returns.
    void setActive(bool active);

    GameObject* parent() const { return parentObject; }
    const std::vector<GameObject*>& children() const { return childObjects; }
    // Re-parents within the same scene; keeps the world pose unless told otherwise.
    void setParent(GameObject* newParent, bool keepWorldPose = true);
    // First descendant (depth first) with the given name, or nullptr.
    GameObject* findChild(const std::string& childName) const;

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // First component of type T on this object or a descendant; inactive descendants only if asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    Scene& scene() const { return *ownerScene; }
    // Place in its scene's object list: increases with creation (and with the move of a kept object).
    std::uint64_t sceneOrder() const { return order; }
    bool destroyed() const { return isDestroyed; }
    const LifeToken& lifeToken() const { return token; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    void attach(Component* c);
    void propagateActivation(bool wasActive);
    void activateComponents();
    void deactivateComponents();
    void refreshHierarchy();

    Scene* ownerScene;
    std::uint64_t order = 0;
    Transform xform{*this};
    bool selfActive = true;
    bool hierarchyActive = true;
    bool isDestroyed = false;
    bool destroyQueued = false;
    bool keepOnLoad = false;
    GameObject* parentObject = nullptr;
    std::vector<GameObject*> childObjects;
    std::vector<std::unique_ptr<Component>> componentList;
    LifeToken token = std::make_shared<const bool>(true);
};

// True while the scene's builder runs: hooks are held back until the scene goes live.
bool sceneIsLive(const Scene& scene);
void activateComponent(Component& c);

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from platform::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    raw->owner = this;
    raw->index = static_cast<std::uint32_t>(componentList.size());
    raw->hasUpdate = detail::overridesUpdate<T>();
    raw->hasLateUpdate = detail::overridesLateUpdate<T>();
    componentList.push_back(std::move(owned));
    attach(raw);
    return raw;
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : componentList)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : componentList)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (GameObject* c : childObjects)
        if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner->getComponent<T>();
}

}  // namespace platform
