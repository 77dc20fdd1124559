// TargetColumn: what marks a task target in the city: a column of light rising from it, seen through the fog
// from anywhere, and a pulsing ring on the ground (TargetPulse).
#pragma once

#include <memory>

namespace platform {
class GameObject;
class Scene;
struct Mesh;
}  // namespace platform

namespace scenes::models {

// Metres the column rises: above the tallest roofs, so it shows over the blocks between.
inline constexpr float kColumnHeight = 160;

struct TargetColumnMeshes {
    std::shared_ptr<platform::Mesh> column, ring;
};
TargetColumnMeshes targetColumnMeshes();

// Adds the column and the ring under `target`; they show and hide with it.
void addTargetColumn(platform::Scene& scene, platform::GameObject* target, const TargetColumnMeshes& meshes);

}  // namespace scenes::models
