#include "platform/Scene.h"

#include <algorithm>

namespace platform {

Scene::~Scene() = default;

GameObject* Scene::createObject(const std::string& objectName, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, objectName);
    GameObject* raw = obj.get();
    objectList.push_back(std::move(obj));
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

void Scene::adopt(std::unique_ptr<GameObject> object) {
    object->ownerScene = this;
    objectList.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::release(GameObject* object) {
    auto it = std::find_if(objectList.begin(), objectList.end(), [&](auto& o) { return o.get() == object; });
    if (it == objectList.end()) return nullptr;
    auto owned = std::move(*it);
    objectList.erase(it);
    return owned;
}

void Scene::sweep() {
    std::erase_if(objectList, [](auto& o) { return o->destroyed(); });
}

}  // namespace platform
