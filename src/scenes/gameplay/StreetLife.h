// StreetLife: builds the gameplay city's traffic and pedestrians (StreetTraffic, Pedestrians) and the ground
// they keep off: every mission's task targets and every cut-scene's orbit, so neither ever blocks a stop or
// stands in a cut-scene; pedestrians keep off the bus stops too, where passengers wait.
#pragma once

#include <vector>

#include "platform/ai/KeepOut.h"

namespace platform {
class AudioSource;
class GameObject;
class Scene;
}  // namespace platform

namespace scenes::gameplay {

// The task targets' triggers of all fifteen missions and the cut-scene orbits' circles.
std::vector<platform::KeepOut> streetKeepOuts();

// Adds the objects "StreetTraffic" and "Pedestrians"; they fill the streets while traffic is on.
void addStreetLife(platform::Scene& scene, platform::GameObject* bike, platform::AudioSource* trafficHorns);

}  // namespace scenes::gameplay
