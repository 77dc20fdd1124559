#include "scenes/gameplay/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/PhysicsWorld.h"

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
    boomEnd = at - flatForward(*target) * distance + platform::Vec3(0, height, 0);
    place(0, true);
}

void ChaseCamera::lateUpdate() {
    const platform::Vec3 at = target->position();
    const platform::Vec3 wanted = at - flatForward(*target) * distance + platform::Vec3(0, height, 0);
    // The bike was placed rather than ridden (mission start, a stop, a warp): no sweep across the city.
    if (glm::length(wanted - boomEnd) > kSnapDistance) return snap();
    const float dt = platform::Time::deltaTime();
    boomEnd += (wanted - boomEnd) * (1 - std::exp(-stiffness * dt));
    place(dt, false);
}

void ChaseCamera::place(float dt, bool immediate) {
    const platform::Vec3 at = target->position();
    platform::Vec3 pivot = at + platform::Vec3(0, kPivotHeight, 0);
    platform::PhysicsWorld* world = platform::PhysicsWorld::current();
    // With the bike against a wall the arm's start may already touch it, and a cast that starts inside sees
    // nothing: start from where the probe is clear.
    if (world) pivot += world->pushOut(pivot, kProbeRadius);
    platform::Vec3 dir = boomEnd - pivot;
    free = glm::length(dir);
    dir = free > 1e-4f ? dir / free : platform::Vec3(0, 0, -1);
    float allowed = free;
    if (world) {
        platform::PhysicsWorld::RayHit hit = world->sphereCast(pivot, boomEnd, kProbeRadius, kThinPost);
        if (hit.hit) allowed = std::max(kMinArm, hit.distance - 0.05f);
    }
    // In at once, so the camera never enters what it met; out gently, so it does not bounce.
    if (immediate || allowed <= arm)
        arm = allowed;
    else
        arm = std::min(allowed, arm + (allowed - arm) * (1 - std::exp(-kArmGrowth * dt)) + 0.2f * dt);
    platform::Vec3 p = pivot + dir * arm;
    // Posts the cast passed through push it aside; a corner may need a second push.
    if (world)
        for (int i = 0; i < 3; ++i) {
            platform::Vec3 push = world->pushOut(p, kProbeRadius);
            if (push == platform::Vec3(0)) break;
            p += push;
        }
    transform().setPosition(p);
    transform().lookAt(at + platform::Vec3(0, 1.2f, 0));
}

}  // namespace scenes::gameplay
