// Math types for the engine and the game: thin aliases of GLM so game code never names glm itself.
//
// Contents: vector and quaternion aliases, pose helpers (yaw in degrees about +Y).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as the game's poses assume.
Quat eulerDegrees(float x, float y, float z);
// Rotation of a pose: (0, yaw, 0). A positive yaw turns +Z towards +X.
Quat yawDegrees(float yaw);
// Euler angles in degrees (x, y, z) of a rotation, inverse of eulerDegrees.
Vec3 toEulerDegrees(const Quat& q);

// Colour as RGBA floats 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

}  // namespace platform
