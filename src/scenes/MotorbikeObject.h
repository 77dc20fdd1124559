// The player's motorbike as the gameplay scene holds it: object "MotorBike", tag "Player".
#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace scenes {

// Creates the motorbike (body, collider, controller, minimap marker and visual parts) at the origin; the
// mission code poses it.
platform::GameObject* buildMotorbike(platform::Scene& scene);

}  // namespace scenes
