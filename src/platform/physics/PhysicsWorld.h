// PhysicsWorld: the Bullet world of one scene. Put one on an object of the scene; while it is enabled it
// steps in the engine's physics phase and simulates every Collider and RigidBody of its scene (and of the
// objects kept across scene loads).
//
// Contents: the stepping rules, the body rules, trigger contacts, queries for the bike kit and tests.
//
// Stepping: fixed 1/60 s steps of scaled time through an accumulator clamped to kMaxCatchUp, so no step at
// time scale 0 and no spiral of death after a long frame.
//
// Bodies: an object with a RigidBody is one body made of its non-trigger colliders (dynamic, or kinematic
// while its flag is set; the flag may change at any time); an object with colliders and no RigidBody is
// static, all its boxes merged into one compound shape. Trigger colliders are ghost objects. Anything on an
// inactive object (or a disabled component) is out of the world until it is active again.
//
// Triggers: after each step the bodies touching each trigger are collected, one entry per pair, and compared
// with the previous step; a new pair calls onTriggerEnter(other collider) on every component of the
// trigger's object. A body has left only once it clears the trigger by a few centimetres, so one resting on
// the edge is one visit. The calls happen after the step, never inside Bullet.
//
// Coordinates: Bullet works relative to `origin` (the scene sets it near its ground) so that float precision
// stays fine far from world zero.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Engine;
class GameObject;
class RigidBody;

class PhysicsWorld : public Component {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr double kMaxCatchUp = 0.25;  // seconds of scaled time one frame may simulate at most

    PhysicsWorld();
    ~PhysicsWorld() override;

    Vec3 gravity{0, -9.81f, 0};
    // Where Bullet's origin sits in world space.
    Vec3 origin{0, 0, 0};

    // The enabled world of the running engine, or nullptr.
    static PhysicsWorld* current();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Runs the steps that the frame's scaled time asks for (the engine calls this in its physics phase).
    void advance(double scaledDelta);
    // One fixed step, whatever the clock says (tests, benchmarks).
    void stepOnce();
    long stepCount() const { return steps; }

    // Called before every step with the step length (the bike kit applies its drive here).
    int addStepListener(std::function<void(float)> listener);
    void removeStepListener(int id);

    // Builds the bodies of objects that got colliders or a rigid body since the last call (the engine reports
    // additions and destructions; after enabling, the scenes are read once); the physics phase does this
    // every frame.
    void syncObjects();

    struct RayHit {
        bool hit = false;
        Vec3 point{0, 0, 0};
        Vec3 normal{0, 1, 0};
        float distance = 0;
        GameObject* object = nullptr;
    };
    // Closest hit of the segment from `from` to `to` with static or rigid geometry (triggers are skipped).
    RayHit raycast(const Vec3& from, const Vec3& to) const;

    // Closest hit of a sphere of `radius` swept from `from` to `to` against static geometry only; `distance`
    // is how far the centre travels before it touches, `point` the centre there. Boxes whose two horizontal
    // sides are both thinner than `skipThinnerThan` (posts, trunks) are passed through.
    RayHit sphereCast(const Vec3& from, const Vec3& to, float radius, float skipThinnerThan = 0) const;
    // How far, and which way, a sphere at `centre` must move to clear the static geometry it overlaps (zero
    // when it is clear); one pass over the overlaps, so deep or wedged spheres may need more.
    Vec3 pushOut(const Vec3& centre, float radius) const;

    // Bullet's body for the object, or nullptr while it has none in the world; for platform code only (its
    // type is btRigidBody, left opaque so that this header stays free of Bullet).
    void* bulletBody(const GameObject& object) const;
    // Writes the object's transform into its body at once (a teleport), clearing its velocity.
    void teleport(GameObject& object);

    // Bodies, static objects and triggers currently in the world.
    int bodiesInWorld() const;

private:
    bool simulates(const GameObject& object) const;

    struct Impl;
    std::unique_ptr<Impl> impl;
    Engine* engine = nullptr;  // the engine it was last enabled in
    int systemId = 0;
    int observerId = 0;
    double accumulator = 0;
    long steps = 0;
};

}  // namespace platform
