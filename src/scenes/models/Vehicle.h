// Vehicle: the city's ambient cars and scooters as meshes, one mesh per paint so a car is one draw. Both face
// +Z with their wheels on the ground at the origin; their footprints are what the traffic plans with.
#pragma once

#include <memory>
#include <vector>

#include "platform/Math.h"

namespace platform {
struct Mesh;
}

namespace scenes::models {

inline constexpr platform::Vec3 kCarSize{1.8f, 1.5f, 4.2f};      // width, height, length
inline constexpr platform::Vec3 kScooterSize{0.7f, 1.7f, 1.8f};  // with its rider

struct VehicleMeshes {
    std::vector<std::shared_ptr<platform::Mesh>> cars;      // one per paint
    std::vector<std::shared_ptr<platform::Mesh>> scooters;  // one per paint and rider's jacket
};
VehicleMeshes vehicleMeshes();

}  // namespace scenes::models
