#include "platform/Math.h"

#include <glm/gtx/euler_angles.hpp>

namespace platform {

Quat eulerDegrees(float x, float y, float z) {
    // Yaw (Y) outermost, then pitch (X), then roll (Z): q = Ry * Rx * Rz.
    return glm::angleAxis(glm::radians(y), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(x), Vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
}

Quat yawDegrees(float yaw) {
    return glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0));
}

Vec3 toEulerDegrees(const Quat& q) {
    float x = 0, y = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    auto deg = [](float r) {
        float d = glm::degrees(r);
        return d < 0 ? d + 360.f : d;
    };
    return {deg(x), deg(y), deg(z)};
}

}  // namespace platform
