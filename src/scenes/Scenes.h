// The build list: scene 0 the main menu, 1 the level selection, 2 the gameplay city. Scene content is built in
// code the way an editor would save it: objects, names, tags, components and their fields.
#pragma once

#include <vector>

#include "platform/SceneManager.h"

namespace platform {
class Scene;
}

namespace scenes {

inline constexpr int kMainMenu = 0;
inline constexpr int kLevelSelection = 1;
inline constexpr int kGameplay = 2;

void buildMainMenu(platform::Scene& scene);
void buildLevelSelection(platform::Scene& scene);
void buildGameplay(platform::Scene& scene);

std::vector<platform::SceneManager::Builder> buildList();

}  // namespace scenes
