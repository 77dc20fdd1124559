// Figure: the passengers' body as scene objects: legs (with shoes) and arms hanging from hip and shoulder
// pivots, a torso, a head with hair, or a helmet for those riding. Walking figures swing their limbs
// (FigureLimbs); seated ones sit with legs and arms forward, hips on the saddle. Clothes, skin and hair vary
// from figure to figure by name.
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

// The parts every figure of a scene shares, white where the figure's own colours tint them.
struct FigureMeshes {
    std::shared_ptr<platform::Mesh> leg, arm, torso, skirt, head, hair, helmet;
};
FigureMeshes figureMeshes();

// What one figure wears: stable per name, so a passenger keeps it between runs.
struct Outfit {
    platform::Color shirt, trousers, skin, hair, helmet;
    bool skirt = false;
};
Outfit outfitFor(const std::string& name);

// Adds the body under `figure` (its feet at the figure's origin, facing +Z), as object "Figure". A walking
// figure with an Animator gets FigureLimbs; a seated one wears its helmet.
void addFigure(platform::Scene& scene, platform::GameObject* figure, const FigureMeshes& parts,
               const Outfit& outfit, bool seated);

}  // namespace scenes::models
