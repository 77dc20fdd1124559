// SceneManager: the build list (index -> builder) and scene switching. Scene 0 is the main menu, 1 the level
// selection, 2 the gameplay city. A switch always happens at the end of the frame in which it is due.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Scene.h"

namespace platform {

// A scene load in the background: progress runs from 0 to 0.9 while loading and stays at 0.9 while the switch
// is held back by allowSceneActivation == false; it reads 1 once the new scene is active.
class AsyncOperation {
public:
    explicit AsyncOperation(int sceneIndex) : sceneIndex(sceneIndex) {}
    float progress() const { return progressValue; }
    bool isDone() const { return done; }
    bool allowSceneActivation = true;
    const int sceneIndex;

private:
    friend class Engine;
    float progressValue = 0;
    bool done = false;
    bool abandoned = false;
    double startedAt = -1;
    std::unique_ptr<Scene> staged;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Switches to scene `index` at the end of this frame (cancels a pending background load).
    static void loadScene(int index);
    // Starts loading scene `index` in the background; see AsyncOperation.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int index);
    static int activeSceneIndex();
    static int sceneCount();
};

}  // namespace platform
