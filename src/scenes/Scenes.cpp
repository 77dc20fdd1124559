/*
 * Lists the scene builders and their names in matching order, and resets the game's process-wide
 * state by forwarding to the classes that hold it.
 */
#include "scenes/Scenes.h"

#include "ads/MobAdsNetwork.h"
#include "ads/RewardedVideo.h"
#include "frontend/BGMLoop.h"
#include "frontend/LevelSelection.h"
#include "mission/CutCamera.h"
#include "mission/Timer.h"
#include "mission/levelManager.h"
#include "mission/tasksCompleted.h"
#include "promo/ServerIconAD.h"

namespace scenes {

std::vector<platform::SceneManager::Builder> buildList() {
    // A scene's index is its position here, so the order must match sceneNames(): index 1 is
    // buildLevelSelection here and "LevelSelection" there.
    return {buildMainMenu, buildLevelSelection, buildGameplay};
}

std::vector<std::string> sceneNames() {
    return {"MainMenu", "LevelSelection", "Gameplay"};
}

void resetProcessState() {
    LevelSelection::resetProcessState();
    tasksCompleted::resetProcessState();
    levelManager::resetProcessState();
    Timer::resetProcessState();
    CutCamera::resetProcessState();
    MobAdsNetwork::resetProcessState();  // and the rewarded video's values
    BGMLoop::resetProcessState();
    ServerIconAD::resetProcessState();
}

}  // namespace scenes
