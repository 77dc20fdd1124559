// The passengers as the gameplay scene holds them: walking figures (Animator with the "Walking" trigger and a
// voice) that wait at their pick-up stops, and riding passengers seated on the motorbike, hidden until their
// pick-up.
#pragma once

#include <string>

#include "mission/MissionScript.h"
#include "scenes/models/Figure.h"

namespace platform {
class Animator;
class GameObject;
class Scene;
}  // namespace platform

namespace scenes::gameplay {

// A walking figure at `pose` with voice number `voice` (the clips cycle).
platform::Animator* walkingFigure(platform::Scene& scene, platform::GameObject* parent,
                                  const std::string& name, const Pose& pose, int voice,
                                  const models::FigureMeshes& body);
// A riding passenger on `bike`, seat `seat` counted backwards from the rider; hidden.
platform::GameObject* ridingPassenger(platform::Scene& scene, platform::GameObject* bike,
                                      const std::string& name, int seat, const models::FigureMeshes& body);
// Where passenger `place` of those waiting for a pick-up stands on the kerb beside the motorbike's stop pose,
// facing the bike so that its walk ends at the bike's side; `queue` spreads later groups waiting at the same
// stop.
Pose waitingPose(const Pose& stop, int place, int queue);

}  // namespace scenes::gameplay
