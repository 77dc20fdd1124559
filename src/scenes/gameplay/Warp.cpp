/*
 * Moves the motorbike to the pose of the last object tagged "Destination" and stops it there. Both
 * lookups come before any change, so a failed call leaves the bike where it was.
 */
#include "scenes/gameplay/Warp.h"

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace scenes::gameplay {

bool warpIntoActiveTarget(std::string& error) {
    platform::GameObject* bike = platform::find("MotorBike");
    if (!bike) {
        error = "warp: there is no active motorbike";
        return false;
    }
    // The last active target, as the waypoint arrow picks it.
    const std::vector<platform::GameObject*> targets = platform::findGameObjectsWithTag("Destination");
    if (targets.empty()) {
        error = "warp: there is no active task target";
        return false;
    }
    const platform::Transform& target = targets.back()->transform();
    bike->transform().setPositionAndRotation(target.position(), target.rotation());
    if (auto* body = bike->getComponent<platform::RigidBody>()) {
        body->velocity = {0, 0, 0};
        body->angularVelocity = {0, 0, 0};
    }
    // Setting the transform alone does not go through the physics world, so it is told of the jump
    // once pose and velocities are final.
    if (platform::PhysicsWorld* world = platform::PhysicsWorld::current()) world->teleport(*bike);
    return true;
}

}  // namespace scenes::gameplay
