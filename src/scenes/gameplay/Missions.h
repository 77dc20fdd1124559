// The fifteen mission roots of the gameplay scene, in level order under one parent, all inactive: each with
// its mission script, its task targets (tag "Destination", only the first active) and its passengers.
#pragma once

#include <vector>

class MissionClock;

namespace platform {
class GameObject;
class Scene;
namespace ui {
class Image;
}
}  // namespace platform

namespace scenes::gameplay {

// The scene objects every mission script refers to.
struct MissionRefs {
    platform::GameObject* motorBike = nullptr;
    platform::GameObject* mainCamera = nullptr;
    platform::GameObject* cutSceneCamera = nullptr;
    platform::GameObject* controlls = nullptr;
    platform::GameObject* miniMap = nullptr;
    platform::GameObject* levelCompl = nullptr;
    platform::ui::Image* fade = nullptr;
    MissionClock* clock = nullptr;
};

// Task targets are boxes this size around the stop, so riding along the street enters them.
inline constexpr float kTargetWidth = 8, kTargetHeight = 4, kTargetLength = 8;
// The target of a row that shows the cut-scene camera before it places the bike: the bike must come in close
// to the stop, since the camera circles where it came in.
inline constexpr float kTightTargetWidth = 4, kTightTargetLength = 3;

// Builds the parent "Levels" and the fifteen roots "Level1Root" ... "Level15Root"; returns the roots.
std::vector<platform::GameObject*> buildMissions(platform::Scene& scene, const MissionRefs& refs);

}  // namespace scenes::gameplay
