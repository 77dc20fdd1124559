// The build list: scene 0 the main menu, 1 the level selection, 2 the gameplay city. Scene content is built
// in code the way an editor would save it: objects, names, tags, components and their fields.
#pragma once

#include <string>
#include <vector>

#include "frontend/SceneIndex.h"
#include "platform/SceneManager.h"

namespace platform {
class Scene;
}

namespace scenes {

// The tag of the task targets: the autopilot drives to them and the minimap singles out the active one.
inline constexpr const char* kTargetTag = "Destination";

void buildMainMenu(platform::Scene& scene);
void buildLevelSelection(platform::Scene& scene);
void buildGameplay(platform::Scene& scene);

std::vector<platform::SceneManager::Builder> buildList();
// The scenes' names, by index (the log's "scene loaded" lines).
std::vector<std::string> sceneNames();

// Puts back every process-wide value of the game (the selected level, the countdown, the completed tasks,
// the surviving ad manager, menu music and promo service ...) as a fresh launch has them. Every test harness
// and benchmark that starts the game more than once in a process calls this.
void resetProcessState();

}  // namespace scenes
