// Transform: where a GameObject sits. Local position, rotation and scale relative to the parent;
// world values are computed through the parent chain on demand (scenes are small, chains short).
//
// Contents: local and world accessors, pose in one operation, look-at and orbit helpers.
#pragma once

#include "platform/Math.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};

    // World position, rotation and the full local-to-world matrix.
    Vec3 position() const;
    Quat rotation() const;
    Mat4 localToWorld() const;
    Vec3 lossyScale() const;

    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    // Position and rotation together, in world space: the pose operation of the game.
    void setPositionAndRotation(const Vec3& world, const Quat& worldRotation);
    // Euler angles in degrees of the world rotation.
    Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerDegrees(degrees.x, degrees.y, degrees.z)); }

    Vec3 forward() const;  // +Z of this object in world space
    Vec3 right() const;    // +X
    Vec3 up() const;       // +Y

    // Turn so that +Z points at the target (world up as up unless given).
    void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
    // Rotate about the line through `point` along `axis` by `degrees`: moves and turns the object.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Move by an offset in world space.
    void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    GameObject& gameObject() const { return owner; }

private:
    GameObject& owner;
};

}  // namespace platform
