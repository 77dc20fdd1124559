#include "scenes/gameplay/ChaseCamera.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace scenes::gameplay {

namespace {
constexpr float kSnapDistance = 25;  // metres

platform::Vec3 flatForward(const platform::Transform& t) {
    platform::Vec3 f = t.forward();
    f.y = 0;
    float len = std::sqrt(f.x * f.x + f.z * f.z);
    return len > 1e-4f ? f / len : platform::Vec3(0, 0, 1);
}
}  // namespace

void ChaseCamera::start() {
    snap();
}

// Back from a cut-scene the bike may stand elsewhere: jump there rather than sweep across the city.
void ChaseCamera::onEnable() {
    if (target) snap();
}

void ChaseCamera::snap() {
    const platform::Vec3 at = target->position();
    transform().setPosition(at - flatForward(*target) * distance + platform::Vec3(0, height, 0));
    transform().lookAt(at + platform::Vec3(0, 1.2f, 0));
}

void ChaseCamera::lateUpdate() {
    const platform::Vec3 at = target->position();
    const platform::Vec3 wanted = at - flatForward(*target) * distance + platform::Vec3(0, height, 0);
    // The bike was placed rather than ridden (mission start, a stop, a warp): no sweep across the city.
    if (glm::length(wanted - transform().position()) > kSnapDistance) return snap();
    const float k = 1 - std::exp(-stiffness * platform::Time::deltaTime());
    transform().setPosition(transform().position() + (wanted - transform().position()) * k);
    transform().lookAt(at + platform::Vec3(0, 1.2f, 0));
}

}  // namespace scenes::gameplay
