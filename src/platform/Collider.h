// Collider and RigidBody: what the physics world (platform/physics) simulates. A Collider is a box in the
// object's local frame; a trigger collider reports entering colliders through onTriggerEnter on its object's
// components and does not push back. A RigidBody makes the object move under physics unless it is kinematic.
// Bodies and colliders of inactive objects are out of the world.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Collider : public Component {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    // The tag of the object this collider is on (what a trigger checks).
    const std::string& tag() const;
};

class RigidBody : public Component {
public:
    float mass = 1;

    bool isKinematic() const { return kinematic; }
    // May change at any time; a kinematic body stays where game code puts it.
    void setKinematic(bool on);
    // Whoever simulates the body (the physics world) hears of the change here.
    virtual void onKinematicChanged() {}

    Vec3 velocity{0, 0, 0};
    Vec3 angularVelocity{0, 0, 0};

private:
    bool kinematic = false;
};

}  // namespace platform
