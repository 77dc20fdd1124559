#include "mission/CutCamera.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {
constexpr float kWideFieldOfView = 70;
constexpr float kNarrowestFieldOfView = 25;
const platform::Vec3 kUp{0, 1, 0};
}  // namespace

float CutCamera::Direction = -1;

void CutCamera::resetProcessState() {
    Direction = -1;
}

void CutCamera::onEnable() {
    // The centre is taken at the moment of showing: a target that moves later in the same frame is not
    // followed.
    point = target->position();
    if (cam) cam->fieldOfView = kWideFieldOfView;
}

void CutCamera::start() {
    cam = getComponent<platform::Camera>();
    cam->fieldOfView = kWideFieldOfView;
    point = target->position();
    transform().lookAt(point);
}

void CutCamera::update() {
    const float dt = platform::Time::deltaTime();
    transform().lookAt(point, kUp);
    // Reduced motion: the same poses and timing, as a still shot from where the orbit would begin.
    if (platform::engine().accessibility().reducedMotion) return;
    transform().rotateAround(point, kUp, dt * speedMod * Direction);
    // Stops on the first frame below the limit; the last step may overshoot it a little.
    if (cam->fieldOfView >= kNarrowestFieldOfView) cam->fieldOfView += dt * speedMod * -0.5f;
}
