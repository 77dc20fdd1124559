#include "platform/bike/MotorbikeController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
// The bike of an engine's running scene.
struct CurrentBike {
    MotorbikeController* controller = nullptr;
};

constexpr float kRadToDeg = 57.29578f;
// m/s lost in one step beyond what the brakes take: a collision (full braking takes 0.2 m/s a step).
constexpr float kCollisionAbove = 0.8f;

float approach(float value, float target, float maxStep) {
    return value + std::clamp(target - value, -maxStep, maxStep);
}
}  // namespace

MotorbikeController* MotorbikeController::current() {
    return Engine::exists() ? Engine::current().state<CurrentBike>().controller : nullptr;
}

float MotorbikeController::maxYawRate(float speedMs) {
    float v = std::abs(speedMs);
    float geometric = v * std::tan(handling::kMaxLockDegrees / kRadToDeg) / kWheelbase;
    return std::min(
        {geometric, handling::kMaxYawRate, handling::kMaxLateralAcceleration / std::max(v, 0.1f)});
}

float MotorbikeController::maxCurvature(float speedMs) {
    float v = std::max(std::abs(speedMs), 0.1f);
    return maxYawRate(v) / v;
}

float MotorbikeController::steerLockDegrees(float speedMs) {
    return std::atan(kWheelbase * maxCurvature(speedMs)) * kRadToDeg;
}

void MotorbikeController::awake() {
    Engine::current().state<CurrentBike>().controller = this;
}

void MotorbikeController::onEnable() {
    attachToWorld();
}

void MotorbikeController::onDisable() {
    if (world && listenerId && PhysicsWorld::current() == world) world->removeStepListener(listenerId);
    world = nullptr;
    listenerId = 0;
}

void MotorbikeController::onDestroy() {
    // The next scene's bike may already be the current one: leave its pose alone.
    MotorbikeController*& controller = Engine::current().state<CurrentBike>().controller;
    if (controller != this) return;
    controller = nullptr;
    Minimap::clearBikePose();
}

void MotorbikeController::attachToWorld() {
    PhysicsWorld* w = PhysicsWorld::current();
    if (w == world && listenerId) return;
    if (world && listenerId && PhysicsWorld::current() == world) world->removeStepListener(listenerId);
    world = w;
    listenerId = 0;
    if (!world) return;
    // The token guards against a step arriving after this object was destroyed but before onDisable ran.
    std::weak_ptr<const bool> alive = lifeToken();
    listenerId = world->addStepListener([this, alive](float dt) {
        if (!alive.expired() && isActiveAndEnabled()) step(dt);
    });
}

void MotorbikeController::update() {
    attachToWorld();  // the world may have come up after this bike
    if (!autopilotDriving)
        rider = combineRiderInput(Engine::current().input(), gamepad, touch, Engine::current().controls());
    if (controlEnabled && rider.reset) resetToLane();
    rider.reset = false;

    // The role fields mirror what the rider asks for; game code may clear them and they refill next frame.
    RiderInput in = controlEnabled ? rider : RiderInput{};
    steerInput = in.steer;
    steerInput2 = in.steer;
    forwardInput = neutral ? 0.f : in.throttle;
    reverseInput = in.brake;

    Vec3 p = transform().position();
    Minimap::setBikePose(p, transform().eulerAngles().y);

    // Visual lean into the turn, eased so it does not snap.
    float target = std::atan(forwardMs * yawRate / 9.81f) * kRadToDeg;
    target = std::clamp(target, -35.f, 35.f);
    leanDegrees = approach(leanDegrees, target, 120.f * Time::deltaTime());
    if (GameObject* visual = body.get()) visual->transform().localRotation = eulerDegrees(0, 0, -leanDegrees);
}

void MotorbikeController::step(float dt) {
    auto* rb = getComponent<RigidBody>();
    auto* body = world ? static_cast<btRigidBody*>(world->bulletBody(gameObject())) : nullptr;
    if (!rb || !body || rb->isKinematic()) {
        forwardMs = yawRate = 0;
        speed = 0;
        engineRpm = 900;
        currentTorque = 0;
        skid = 0;
        return;
    }
    body->setAngularFactor(btVector3(0, 1, 0));
    body->setFriction(0);
    body->setRestitution(0);
    // At top speed a step covers 0.42 m: sweep the body so thin posts cannot slip through between steps.
    body->setCcdMotionThreshold(0.2f);
    body->setCcdSweptSphereRadius(0.3f);

    btVector3 fwd3 = body->getWorldTransform().getBasis() * btVector3(0, 0, 1);
    Vec2 fwd = glm::normalize(Vec2(float(fwd3.x()), float(fwd3.z())));
    btVector3 v = body->getLinearVelocity();
    float vf = float(v.x()) * fwd.x + float(v.z()) * fwd.y;
    if (pendingSpeed && pendingSteps-- <= 0)
        vf = std::clamp(*std::exchange(pendingSpeed, std::nullopt), -handling::kReverseTopSpeed, kTopSpeed);

    // Keys read here reach the wheel in the frame they were pressed; the autopilot writes `rider` itself.
    if (!autopilotDriving) {
        bool reset = rider.reset;
        rider = combineRiderInput(Engine::current().input(), gamepad, touch, Engine::current().controls());
        rider.reset = rider.reset || reset;
    }
    RiderInput in = controlEnabled ? rider : RiderInput{};
    float throttle = neutral ? 0.f : std::clamp(in.throttle, 0.f, 1.f);
    float brake = std::clamp(in.brake, 0.f, 1.f);

    // The speed asked for last step and not kept went into whatever the bike ran into: full grip leaves no
    // other way to lose more than the brakes can take in one step.
    // A bike put somewhere else (a warp) lost its speed to no wall: it moved further than it could ride.
    btVector3 at = body->getWorldTransform().getOrigin();
    Vec3 here(float(at.x()), float(at.y()), float(at.z()));
    bool jumped = glm::length(here - lastStepPosition) > std::abs(forwardMs) * dt * 2 + 0.5f;
    lastStepPosition = here;
    float lost = std::abs(forwardMs) - std::abs(vf);
    if (lost > kCollisionAbove && !jumped) {
        ++collisions;
        lastCollisionSpeed = lost;
    }
    // The hand brake locks the rear wheel; the brake lever squeezed hard makes the tyres scrub at speed.
    float locked = in.handbrake ? std::clamp((std::abs(vf) - 1.f) / 4.f, 0.f, 1.f) : 0.f;
    float scrub =
        vf > 0 ? std::clamp((brake - 0.6f) / 0.4f, 0.f, 1.f) * std::clamp((vf - 3.f) / 6.f, 0.f, 1.f) : 0.f;
    skid = std::max(locked, scrub);

    using namespace handling;
    float drive = 0, braking = 0;
    if (throttle > 0) {
        if (vf >= -0.5f)
            drive += kAcceleration * throttle * std::max(0.f, 1.f - std::pow(vf / kTopSpeed, 3.f)) +
                     0.6f * throttle;
        else
            braking += kBrakeDeceleration * throttle;
    }
    if (brake > 0) {
        if (vf > 0.5f)
            braking += kBrakeDeceleration * brake;
        else if (!neutral && !in.handbrake && throttle == 0 && vf > -kReverseTopSpeed)
            drive -= 3.5f * brake;
    }
    if (in.handbrake) braking += kBrakeDeceleration;
    // In gear, a closed throttle brakes on the engine; half throttle and more drives through it.
    if (!neutral && drive >= 0)
        braking += std::max(0.f, 1.f - 2.f * throttle) * (kEngineBrake + kEngineBrakePerMs * std::abs(vf));
    braking += 0.35f + 0.0009f * vf * vf;  // rolling and air resistance

    float next = vf + drive * dt;
    // Braking and drag stop the bike; they never push it the other way.
    float slow = braking * dt;
    if (next > 0)
        next = std::max(0.f, next - slow);
    else if (next < 0)
        next = std::min(0.f, next + slow);
    next = std::clamp(next, -kReverseTopSpeed, kTopSpeed + 0.5f);
    forwardMs = next;

    // The wheel goes to lock a little slower than it comes back, so a tap is a nudge.
    float steerTarget = std::clamp(in.steer, -1.f, 1.f);
    bool turningIn = steerTarget != 0 && (steerAmount == 0 || (steerTarget > 0) == (steerAmount > 0)) &&
                     std::abs(steerTarget) > std::abs(steerAmount);
    steerAmount = approach(steerAmount, steerTarget, (turningIn ? kSteerInRate : kSteerOutRate) * dt);
    float rate = maxYawRate(next);
    if (throttle > 0 && next > -0.5f && next < kPivotBelow) rate = std::max(rate, kPivotYawRate);
    yawRate = steerAmount * rate * (next < -0.05f ? -1.f : 1.f);

    // Full grip: the velocity follows the heading; gravity keeps its say on the vertical.
    btVector3 vel(fwd.x * next, v.y(), fwd.y * next);
    body->setLinearVelocity(vel);
    body->setAngularVelocity(btVector3(0, yawRate, 0));
    rb->velocity = Vec3(vel.x(), vel.y(), vel.z());

    speed = next * 3.6f;
    // A five-speed box for the sound and the gauge.
    float absV = std::abs(next);
    float gearTop = kTopSpeed / 5.f;
    int gear = std::min(4, int(absV / gearTop));
    float inGear = (absV - gear * gearTop) / gearTop;
    engineRpm = 1200.f + inGear * 7800.f * (0.6f + 0.08f * gear);
    currentTorque = throttle * 95.f * (1.f - 0.35f * std::abs(inGear - 0.55f));
}

void MotorbikeController::resetToLane() {
    RoadNetwork* roads = RoadNetwork::current();
    if (!roads || !roads->graph) return;
    Vec3 p = transform().position();
    Vec3 f = transform().forward();
    Vec2 here(p.x, p.z), heading(f.x, f.z);
    heading = glm::length(heading) < 1e-3f ? Vec2(0, 1) : glm::normalize(heading);

    // Every lane within a road's width of the nearest one is a candidate (the other way of the same street,
    // the crossing street at a junction): the bike takes the one that runs closest to its heading, so R never
    // turns it round or onto the other street. Lane centrelines lie on the asphalt, clear of every building.
    struct Candidate {
        Vec2 point, direction;
        float distance;
    };
    std::vector<Candidate> candidates;
    float nearest = 1e30f;
    for (const RoadGraph::Lane& lane : roads->graph->lanes()) {
        Vec2 ab = lane.to - lane.from;
        float len2 = glm::dot(ab, ab);
        if (len2 < 1e-6f) continue;
        float t = std::clamp(glm::dot(here - lane.from, ab) / len2, 0.f, 1.f);
        Vec2 q = lane.from + ab * t;
        float d = glm::length(here - q);
        nearest = std::min(nearest, d);
        candidates.push_back({q, ab / std::sqrt(len2), d});
    }
    if (candidates.empty()) return;
    constexpr float kCandidateMetres = 8.f;
    const Candidate* best = nullptr;
    float bestScore = -1e30f;
    for (const Candidate& c : candidates) {
        if (c.distance > nearest + kCandidateMetres) continue;
        // Alignment first; among lanes running alike, the nearer one.
        float score = glm::dot(c.direction, heading) - 0.01f * c.distance;
        if (score > bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    float yaw = std::atan2(best->direction.x, best->direction.y) * kRadToDeg;
    transform().setPositionAndRotation({best->point.x, roads->graph->height + 0.05f, best->point.y},
                                       yawDegrees(yaw));
    if (auto* rb = getComponent<RigidBody>()) {
        rb->velocity = Vec3(0);
        rb->angularVelocity = Vec3(0);
    }
    if (world) world->teleport(gameObject());
    forwardMs = yawRate = 0;
    steerAmount = 0;
}

}  // namespace platform
