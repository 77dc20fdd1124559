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
// What turns normals as `m` turns positions (the inverse transpose of its rotation and scale).
inline glm::mat3 normalMatrix(const Mat4& m) {
    return glm::transpose(glm::inverse(glm::mat3(m)));
}

// Colour as RGBA floats 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
    // From `a` at t = 0 to `b` at t = 1, alpha too.
    static constexpr Color mix(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Red, green and blue times k (darker below 1, brighter above); alpha kept.
    constexpr Color scaled(float k) const { return {r * k, g * k, b * k, a}; }
    // Each channel held to 0..1.
    constexpr Color clamped() const {
        auto c = [](float v) { return v < 0 ? 0.f : v > 1 ? 1.f : v; };
        return {c(r), c(g), c(b), c(a)};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace platform
