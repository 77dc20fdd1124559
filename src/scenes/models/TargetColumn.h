// TargetColumn: what marks a task target in the city: a banded column of light rising from it, seen through
// the fog from anywhere, a gold diamond turning above the roofs (the shape the minimap gives the target), and
// a pulsing ring on the ground (TargetPulse). No other marker has bands or a diamond, so the target is told
// apart by its outline, not its colour alone; with high-contrast markers the bands turn to yellow and black.
#pragma once

#include <memory>

#include "platform/Math.h"

namespace platform {
class GameObject;
class Scene;
struct Mesh;
}  // namespace platform

namespace scenes::models {

// Metres the column rises: above the tallest roofs, so it shows over the blocks between.
inline constexpr float kColumnHeight = 160;
// Metres of each band of the column, and the height of the diamond's middle: above the tallest roofs.
inline constexpr float kColumnBand = 6;
inline constexpr float kBeaconHeight = 66;
inline constexpr platform::Color kColumnGold = platform::Color::rgb(1.0f, 0.82f, 0.2f);
inline constexpr platform::Color kColumnHighContrast = platform::Color::rgb(1.0f, 0.9f, 0.0f);

struct TargetColumnMeshes {
    std::shared_ptr<platform::Mesh> column, columnHighContrast, ring, beacon;
};
TargetColumnMeshes targetColumnMeshes();

// Adds the column, the diamond and the ring under `target`; they show and hide with it.
void addTargetColumn(platform::Scene& scene, platform::GameObject* target, const TargetColumnMeshes& meshes);

}  // namespace scenes::models
