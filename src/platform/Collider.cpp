/*
 * Reads a collider's tag off its object and calls a body's hook only on real kinematic changes,
 * once the flag is stored.
 */
#include "platform/Collider.h"

#include "platform/GameObject.h"

namespace platform {

const std::string& Collider::tag() const {
    return gameObject().tag;
}

void RigidBody::setKinematic(bool on) {
    if (on == kinematic) return;
    kinematic = on;
    onKinematicChanged();
}

}  // namespace platform
