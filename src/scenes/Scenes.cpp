#include "scenes/Scenes.h"

namespace scenes {

std::vector<platform::SceneManager::Builder> buildList() { return {buildMainMenu, buildLevelSelection, buildGameplay}; }

}  // namespace scenes
