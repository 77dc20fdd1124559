// Scene: the objects of one loaded scene, in creation order (which is the order updates walk them).
// Built by a builder function of the build list (see SceneManager.h); the engine keeps one active scene plus
// the scene of objects kept with dontDestroyOnLoad.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UpdateList.h"

namespace platform {

// Light and atmosphere of a scene, read by the renderer.
struct SceneLighting {
    Vec3 sunDirection = glm::normalize(Vec3(-0.4f, -1.0f, -0.3f));  // direction the light travels
    Color sunColor = Color::rgb(1.0f, 0.96f, 0.88f);
    Color ambient = Color::rgb(0.42f, 0.45f, 0.52f);
    Color sky = Color::rgb(0.55f, 0.72f, 0.92f);
    Color fogColor = Color::rgb(0.70f, 0.78f, 0.88f);
    float fogStart = 150.f, fogEnd = 600.f;
    // A sky drawn round the eye (render::SkyDome): the fog colour at the horizon, `skyZenith` overhead and
    // the sun where the light comes from. Off: the camera's clear colour is the sky.
    bool skyDome = false;
    Color skyZenith = Color::rgb(0.28f, 0.48f, 0.82f);
};

class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex(buildIndex), name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const int buildIndex;
    const std::string name;
    SceneLighting lighting;

    // Creates an active object, as a root or under `parent` (local pose zero). While the scene is live the
    // new object's components get their hooks as they are added.
    GameObject* createObject(const std::string& objectName, GameObject* parent = nullptr);
    // First object with this name, active or not; nullptr if none.
    GameObject* find(const std::string& objectName) const;
    // Objects in creation order, including ones destroyed this frame (check destroyed()).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objectList; }
    std::vector<GameObject*> roots() const;

    bool live() const { return isLive; }

private:
    friend class Engine;
    friend void activateComponent(Component& c);
    // Appends an object created here or moved here, giving it the next place in scene order.
    void append(std::unique_ptr<GameObject> object);
    void sweep();

    std::vector<std::unique_ptr<GameObject>> objectList;
    std::uint64_t nextOrder = 1;
    UpdateList updates, lateUpdates;
    bool isLive = false;
};

}  // namespace platform
