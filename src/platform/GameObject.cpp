/*
 * Keeps the tree of objects and runs component hooks as objects and components turn on or off.
 * Each object caches whether it and all its ancestors are active; refreshHierarchy() recomputes
 * that cache down the tree, and propagateActivation() walks the tree to run the hooks. Turning on
 * goes through activateComponent(), whether the cause is a new component, setActive() or
 * setEnabled(). While the scene is not live, setActive() and setEnabled() only change flags.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : name(std::move(name)), ownerScene(&scene) {}

GameObject::~GameObject() = default;

void GameObject::refreshHierarchy() {
    // Reads the parent's cached flag instead of climbing to the root, so a parent must be
    // refreshed before its children, as the recursion does.
    hierarchyActive = selfActive && !isDestroyed && (!parentObject || parentObject->hierarchyActive);
    for (GameObject* c : childObjects) c->refreshHierarchy();
}

bool sceneIsLive(const Scene& scene) {
    return scene.live();
}

void activateComponent(Component& c) {
    if (!c.awoken) {
        // Set before the hook, so a setEnabled() call inside awake() that leads back here does not
        // run awake() twice.
        c.awoken = true;
        c.awake();
        // A newcomer may destroy its own object inside awake(); it then gets nothing more.
        if (c.owner->destroyed()) return;
    }
    if (c.isEnabled && !c.enableInEffect && c.owner->activeInHierarchy()) {
        c.enableInEffect = true;
        // Disabling leaves listed set, so enabling again does not add the component to the update
        // lists a second time.
        if (!c.listed && (c.hasUpdate || c.hasLateUpdate)) {
            c.listed = true;
            Scene& scene = c.owner->scene();
            if (c.hasUpdate) scene.updates.add(&c);
            if (c.hasLateUpdate) scene.lateUpdates.add(&c);
        }
        if (!c.started) Engine::current().queueStart(c);
        c.onEnable();
    }
}

void GameObject::attach(Component* c) {
    Engine::current().componentAdded(*c);
    if (sceneIsLive(*ownerScene) && activeInHierarchy()) activateComponent(*c);
}

void GameObject::activateComponents() {
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < componentList.size(); ++i) {
        if (isDestroyed || !activeInHierarchy()) return;
        activateComponent(*componentList[i]);
    }
}

void GameObject::deactivateComponents() {
    for (size_t i = 0; i < componentList.size(); ++i) {
        Component& c = *componentList[i];
        // Pairs onDisable() with an earlier onEnable(): a component already disabled on its own is
        // passed over.
        if (c.enableInEffect) {
            c.enableInEffect = false;
            c.onDisable();
        }
    }
}

void GameObject::propagateActivation(bool becameActive) {
    // Children of an object whose own flag is off do not change state with their parent.
    if (!selfActive || isDestroyed) return;
    if (becameActive)
        activateComponents();
    else
        deactivateComponents();
    auto kids = childObjects;  // a hook may re-parent
    for (GameObject* child : kids) child->propagateActivation(becameActive);
}

void GameObject::setActive(bool active) {
    if (isDestroyed || active == selfActive) return;
    bool parentActive = !parentObject || parentObject->activeInHierarchy();
    if (!parentActive || !sceneIsLive(*ownerScene)) {
        selfActive = active;
        refreshHierarchy();
        return;
    }
    if (active) {
        // The flag goes first here because propagateActivation() returns at once on an object
        // whose own flag is off.
        selfActive = true;
        refreshHierarchy();
        propagateActivation(true);
    } else {
        // Run onDisable while the subtree still reads as it was, then clear the flag.
        propagateActivation(false);
        selfActive = false;
        refreshHierarchy();
    }
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    assert((!newParent || &newParent->scene() == ownerScene) &&
           "an object can only be parented within its scene");
    Vec3 pos = xform.position();
    Quat rot = xform.rotation();
    if (parentObject) {
        auto& sib = parentObject->childObjects;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parentObject = newParent;
    if (newParent) newParent->childObjects.push_back(this);
    refreshHierarchy();
    if (keepWorldPose) xform.setPositionAndRotation(pos, rot);
}

GameObject* GameObject::findChild(const std::string& childName) const {
    for (GameObject* c : childObjects) {
        // A child's whole subtree is searched before its next sibling, so a grandchild under the
        // first child wins over a second child of the same name.
        if (c->name == childName) return c;
        if (GameObject* g = c->findChild(childName)) return g;
    }
    return nullptr;
}

Transform& Component::transform() const {
    return owner->transform();
}

bool Component::isActiveAndEnabled() const {
    return isEnabled && owner->activeInHierarchy();
}

// On an inactive object only the flag changes, and activateComponent() reads it later. A component
// that disables itself in awake() gets neither onEnable() nor onDisable(): enableInEffect is still
// false here, and activateComponent() then finds isEnabled off.
void Component::setEnabled(bool on) {
    if (on == isEnabled) return;
    isEnabled = on;
    if (!sceneIsLive(owner->scene()) || !owner->activeInHierarchy()) return;
    if (on) {
        activateComponent(*this);
    } else if (enableInEffect) {
        enableInEffect = false;
        onDisable();
    }
}

void Component::startSequence(Sequence sequence) {
    Engine::current().startSequence(*this, std::move(sequence));
}

const LifeToken& Component::lifeToken() const {
    return owner->lifeToken();
}

}  // namespace platform
