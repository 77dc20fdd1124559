// Figure: the passengers' body as scene objects: legs and arms hanging from hip and shoulder pivots, a torso
// in the shirt colour, a head. Walking figures swing their limbs (FigureLimbs); seated ones sit with legs and
// arms forward, hips on the saddle.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"

namespace platform {
class GameObject;
class Scene;
struct Mesh;
}  // namespace platform

namespace scenes::models {

// The parts every figure of a scene shares; shirts are the material colour of the white torso and arms.
struct FigureMeshes {
    std::shared_ptr<platform::Mesh> leg, arm, torso, head;
};
FigureMeshes figureMeshes();

// A stable shirt colour per name, so a passenger keeps it between runs.
platform::Color shirtFor(const std::string& name);

// Adds the body under `figure` (its feet at the figure's origin, facing +Z). A walking figure with an
// Animator gets FigureLimbs.
void addFigure(platform::Scene& scene, platform::GameObject* figure, const FigureMeshes& parts,
               const platform::Color& shirt, bool seated);

}  // namespace scenes::models
