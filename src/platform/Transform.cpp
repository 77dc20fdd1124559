/*
 * Turns local poses into world poses by recursing up the parent chain, with nothing cached, so a
 * change to a parent shows in the next read. The world setters do the reverse: they undo the
 * parent's pose and store only local values. Position goes through the full matrix, parent scale
 * included, while rotation multiplies quaternions alone.
 */
#include "platform/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"

namespace platform {

namespace {
const Transform* parentOf(const Transform& t) {
    GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1), localScale);
    const Transform* p = parentOf(*this);
    return p ? p->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    const Transform* p = parentOf(*this);
    return p ? p->transformPoint(localPosition) : localPosition;
}

Quat Transform::rotation() const {
    const Transform* p = parentOf(*this);
    return p ? p->rotation() * localRotation : localRotation;
}

// Multiplies scales per axis and ignores rotation, so below a rotated, unevenly scaled parent it
// only approximates the matrix's scale.
Vec3 Transform::lossyScale() const {
    const Transform* p = parentOf(*this);
    return p ? p->lossyScale() * localScale : localScale;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parentOf(*this);
    localPosition = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parentOf(*this);
    localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : glm::normalize(world);
}

void Transform::setPositionAndRotation(const Vec3& world, const Quat& worldRotation) {
    setPosition(world);
    setRotation(worldRotation);
}

Vec3 Transform::forward() const {
    return rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::right() const {
    return rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::up() const {
    return rotation() * Vec3(0, 1, 0);
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vec3 up = worldUp;
    // Looking straight up with the default up gives a dot of 1, which leaves no sideways axis to
    // build from, so +Z stands in as up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    // glm::quatLookAt looks down -Z; our forward is +Z.
    setRotation(glm::quatLookAtLH(dir, up));
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Position and rotation are both read before either is written. Turning 90 degrees about +Y
    // through the origin takes (1,0,0) to (0,0,-1).
    Vec3 pos = position();
    setPositionAndRotation(point + q * (pos - point), q * rotation());
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

}  // namespace platform
