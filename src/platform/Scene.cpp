/*
 * Owns a scene's objects in creation order; destroyed ones stay in the list, skipped by lookups,
 * until a sweep frees them.
 */
#include "platform/Scene.h"

#include <algorithm>

namespace platform {

Scene::~Scene() = default;

GameObject* Scene::createObject(const std::string& objectName, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, objectName);
    GameObject* raw = obj.get();
    // Ownership moves into the list; raw still points at the same object.
    append(std::move(obj));
    if (parent) raw->setParent(parent, false);
    return raw;
}

GameObject* Scene::find(const std::string& objectName) const {
    for (auto& o : objectList)
        if (!o->destroyed() && o->name == objectName) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objectList)
        if (!o->destroyed() && !o->parent()) out.push_back(o.get());
    return out;
}

void Scene::append(std::unique_ptr<GameObject> object) {
    object->ownerScene = this;
    // Numbers only grow, so an object moved in comes after those already here.
    object->order = nextOrder++;
    objectList.push_back(std::move(object));
}

void Scene::sweep() {
    std::erase_if(objectList, [](auto& o) { return o->destroyed(); });
    updates.compact();
    lateUpdates.compact();
}

}  // namespace platform
