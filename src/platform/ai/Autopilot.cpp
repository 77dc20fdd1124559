#include "platform/ai/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kComfortBrake = 8.5f;  // m/s^2 planned when slowing for a corner
constexpr float kStopBrake = 6.5f;     // m/s^2 planned when slowing for the target
constexpr float kArriveSpeed = 8.f;    // m/s planned kArriveMetres before the target's centre
constexpr float kArriveMetres = 3.5f;
constexpr float kInsideBrake = 9.f;    // m/s^2 planned in the last metres
constexpr float kCornerLateral = 8.f;  // m/s^2 planned through corners
constexpr float kArrivedMetres = 1.2f;
constexpr float kReplanMetres = 10.f;  // further than this from the path: plan again
constexpr float kProbeRadius = 0.5f;   // the bike's half width and a margin, for the look ahead
constexpr float kPastObstacleSpeed = 8.f;
// Sideways shifts of the aim point tried, in metres, when the way to it is blocked.
constexpr float kDodges[] = {0.f, 1.2f, -1.2f, 2.4f, -2.4f, 3.6f, -3.6f};

Vec2 rightOf(Vec2 d) {
    return {d.y, -d.x};
}

Vec2 flatForward(const Transform& t) {
    Vec3 f = t.forward();
    Vec2 h(f.x, f.z);
    return glm::length(h) > 1e-4f ? glm::normalize(h) : Vec2(0, 1);
}

// Where the lines p + s*d and q + t*e cross; false when they run parallel.
bool intersect(Vec2 p, Vec2 d, Vec2 q, Vec2 e, Vec2& out) {
    float den = d.x * e.y - d.y * e.x;
    if (std::abs(den) < 1e-4f) return false;
    float s = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / den;
    out = p + d * s;
    return true;
}

}  // namespace

GameObject* Autopilot::findTarget() const {
    if (targetTag.empty()) return nullptr;
    for (GameObject* o : findGameObjectsWithTag(targetTag)) return o;
    return nullptr;
}

Vec3 Autopilot::targetPoint(GameObject& t) const {
    for (Collider* c : t.getComponents<Collider>())
        if (c->isTrigger && c->enabled()) return t.transform().transformPoint(c->center);
    return t.transform().position();
}

void Autopilot::plan(Vec2 from, Vec2 heading, Vec2 to) {
    ++planCount;
    segment = 0;
    points.clear();
    RoadNetwork* roads = RoadNetwork::current();
    std::vector<Vec2> axis;
    if (roads && roads->graph) axis = roads->graph->route(from, heading, to);
    if (axis.size() < 2) axis = {from, to};

    // Keep right: shift each stretch of the axis by half a lane and join the stretches where they cross.
    std::vector<Vec2> offsetA, offsetB, dirs;
    for (size_t i = 0; i + 1 < axis.size(); ++i) {
        Vec2 d = axis[i + 1] - axis[i];
        float len = glm::length(d);
        d = len > 1e-4f ? d / len : Vec2(0, 1);
        float off = 0;
        if (roads && roads->graph) {
            auto rp = roads->graph->nearestOnAxis((axis[i] + axis[i + 1]) * 0.5f);
            if (rp.edge >= 0) off = roads->graph->laneWidth(rp.edge) * 0.5f;
        }
        offsetA.push_back(axis[i] + rightOf(d) * off);
        offsetB.push_back(axis[i + 1] + rightOf(d) * off);
        dirs.push_back(d);
    }
    points.push_back(from);
    for (size_t i = 0; i + 1 < dirs.size(); ++i) {
        Vec2 corner;
        if (glm::dot(dirs[i], dirs[i + 1]) > -0.5f &&
            intersect(offsetA[i], dirs[i], offsetA[i + 1], dirs[i + 1], corner)) {
            points.push_back(corner);
        } else {
            // Turning round: both lane ends, so the path swings across the road.
            points.push_back(offsetB[i]);
            points.push_back(offsetA[i + 1]);
        }
    }
    points.push_back(to);
    // Points a few centimetres apart make a stretch without a usable direction: merge them.
    std::vector<Vec2> cleaned;
    for (Vec2 p : points)
        if (cleaned.empty() || glm::length(p - cleaned.back()) > 0.3f) cleaned.push_back(p);
    if (cleaned.size() < 2) cleaned.push_back(to);
    points = std::move(cleaned);

    arcLength.assign(points.size(), 0);
    for (size_t i = 1; i < points.size(); ++i)
        arcLength[i] = arcLength[i - 1] + glm::length(points[i] - points[i - 1]);
    cornerSpeed.assign(points.size(), cruiseSpeed);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        Vec2 a = points[i] - points[i - 1], b = points[i + 1] - points[i];
        if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) continue;
        float turn = std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f));
        if (turn < 0.17f) continue;
        // A turn through a junction is taken on a radius that shrinks with the angle turned.
        float radius = 12.f / (turn / (kPi * 0.5f));
        cornerSpeed[i] = std::clamp(std::sqrt(kCornerLateral * radius), 3.f, cruiseSpeed);
    }
    cornerSpeed.back() = 0;
    plannedGoal = to;
}

Vec2 Autopilot::steerRound(Vec2 pos, Vec2 aim, float dt, bool& obstacleAhead) {
    PhysicsWorld* world = PhysicsWorld::current();
    Vec2 ahead = aim - pos;
    float len = glm::length(ahead);
    if (!world || len < 0.5f) return aim;
    Vec2 side = rightOf(ahead / len);
    const float y = transform().position().y + 0.6f;
    auto blocked = [&](Vec2 to) {
        return world->sphereCast({pos.x, y, pos.y}, {to.x, y, to.y}, kProbeRadius).hit;
    };
    // A parked prop or a wall corner between the bike and its aim: aim beside it, on the nearest clear side,
    // and come back to the path once the way is clear again.
    if (blocked(aim + side * dodge)) {
        obstacleAhead = true;
        for (float off : kDodges)
            if (!blocked(aim + side * off)) {
                dodgeTarget = off;
                break;
            }
    } else if (dodgeTarget != 0 && !blocked(aim)) {
        dodgeTarget = 0;
    }
    if (dodgeTarget != 0) obstacleAhead = true;
    dodge += std::clamp(dodgeTarget - dodge, -kDodgeRate * dt, kDodgeRate * dt);
    return aim + side * dodge;
}

void Autopilot::onDisable() {
    if (auto* c = getComponent<MotorbikeController>()) c->autopilotDriving = false;
}

bool Autopilot::riderTookOver(MotorbikeController& controller) {
    if (!engaged || !yieldToRider) return false;
    Engine& e = Engine::current();
    RiderInput own = combineRiderInput(e.input(), controller.gamepad, controller.touch, e.controls());
    const bool asks = own.steer != 0 || own.throttle > 0 || own.brake > 0 || own.handbrake || own.reset;
    if (!asks) {
        riderLetGo = true;
        return false;
    }
    if (!riderLetGo) return false;
    engaged = false;
    ++takeoverCount;
    controller.autopilotDriving = false;
    controller.rider = own;
    return true;
}

void Autopilot::update() {
    auto* controller = getComponent<MotorbikeController>();
    if (!controller) return;
    if (engaged && !wasEngaged) riderLetGo = false;
    wasEngaged = engaged;
    if (riderTookOver(*controller)) {
        wasEngaged = false;
        return;
    }
    if (!engaged) {
        controller->autopilotDriving = false;
        return;
    }
    controller->autopilotDriving = true;
    RiderInput in;
    float dt = Time::deltaTime();

    GameObject* t = findTarget();
    targetKnown = t != nullptr;
    if (!t) {
        in.handbrake = true;
        controller->rider = in;
        points.clear();
        return;
    }
    Vec3 tp3 = targetPoint(*t);
    Vec2 goal(tp3.x, tp3.z);
    Vec3 p3 = transform().position();
    Vec2 pos(p3.x, p3.z);
    Vec2 heading = flatForward(transform());
    float v = controller->forwardSpeed();

    bool frozen = !controller->controlEnabled ||
                  (getComponent<RigidBody>() && getComponent<RigidBody>()->isKinematic());
    if (t != target.get() || glm::length(goal - plannedGoal) > 1.f || points.size() < 2) {
        target = Weak<GameObject>(t);
        plan(pos, heading, goal);
    }

    // Where the bike is along the path; search a few segments ahead only, so a loop never snaps back.
    float bestDist = 1e30f, along = 0;
    int bestSeg = segment;
    for (int i = segment; i < std::min<int>(segment + 4, int(points.size()) - 1); ++i) {
        Vec2 a = points[i], b = points[i + 1], ab = b - a;
        float len2 = glm::dot(ab, ab);
        float s = len2 > 0 ? std::clamp(glm::dot(pos - a, ab) / len2, 0.f, 1.f) : 0.f;
        float d = glm::length(pos - (a + ab * s));
        if (d < bestDist - 1e-3f) {
            bestDist = d;
            bestSeg = i;
            along = s * std::sqrt(len2);
        }
    }
    segment = bestSeg;
    if (bestDist > kReplanMetres && !frozen) {
        plan(pos, heading, goal);
        segment = 0;
        along = 0;
    }
    float s = arcLength[segment] + along;
    float remaining = arcLength.back() - s;

    if (frozen) {
        stuckSeconds = 0;
        backOutLeft = 0;
        controller->rider = in;
        return;
    }

    if (backOutLeft > 0) {
        backOutLeft -= dt;
        in.brake = 1;
        in.steer = backOutSteer;
        controller->rider = in;
        if (backOutLeft <= 0) plan(pos, heading, goal);
        return;
    }

    float toGoal = glm::length(goal - pos);
    if (toGoal < kArrivedMetres || (remaining < kArrivedMetres && toGoal < 3.f)) {
        in.handbrake = true;
        stuckSeconds = 0;
        controller->rider = in;
        return;
    }

    // Pure pursuit on a point ahead along the path.
    float look = std::clamp(3.f + 0.45f * std::abs(v), 3.f, 12.f);
    float sLook = std::min(s + look, arcLength.back());
    int k = segment;
    while (k + 1 < int(arcLength.size()) - 1 && arcLength[k + 1] < sLook) ++k;
    float segLen = arcLength[k + 1] - arcLength[k];
    Vec2 aim =
        segLen > 0 ? glm::mix(points[k], points[k + 1], (sLook - arcLength[k]) / segLen) : points[k + 1];
    bool obstacleAhead = false;
    aim = steerRound(pos, aim, dt, obstacleAhead);
    Vec2 toAim = aim - pos;
    float dist = std::max(glm::length(toAim), 0.5f);
    float cross = heading.x * toAim.y - heading.y * toAim.x;
    float alpha = std::atan2(-cross, glm::dot(heading, toAim));  // positive: aim on the right
    float curvature = 2.f * std::sin(alpha) / dist;
    in.steer =
        std::clamp(curvature / MotorbikeController::maxCurvature(std::max(std::abs(v), 1.f)), -1.f, 1.f);
    if (std::abs(alpha) > kPi * 0.5f) in.steer = alpha > 0 ? 1.f : -1.f;

    // Speed: cruise, slow ahead of corners, stop at the end.
    float want = cruiseSpeed;
    for (int i = segment + 1; i < int(points.size()); ++i) {
        float d = std::max(0.f, arcLength[i] - s);
        if (d > 120.f) break;
        if (i + 1 < int(points.size())) {
            want = std::min(want, std::sqrt(cornerSpeed[i] * cornerSpeed[i] + 2.f * kComfortBrake * d));
            continue;
        }
        // The target's box begins a few metres before its centre, and a stop freezes the bike as it enters:
        // come in at a brisk pace and brake hard only inside, so the bike still comes to rest there.
        float stop = std::sqrt(2.f * kInsideBrake * std::max(0.f, d - 0.6f));
        float arrive =
            std::sqrt(kArriveSpeed * kArriveSpeed + 2.f * kStopBrake * std::max(0.f, d - kArriveMetres));
        want = std::min(want, std::min(stop, arrive));
    }
    // Still turning: no faster than the bike can follow the curve it is steering (grip, and with it the
    // tightest curve, shrinks as speed grows), or it runs wide into the kerb and the corner.
    float offAngle = std::abs(alpha);
    float bend = std::abs(curvature);
    if (bend > 1e-3f) {
        using namespace handling;
        float followable = std::min(kMaxYawRate / bend, std::sqrt(kMaxLateralAcceleration / bend));
        want = std::min(want, std::max(4.f, 0.9f * followable));
    }
    if (offAngle > kPi * 0.5f) want = std::min(want, 5.5f);  // turning round: a tight circle at full lock
    if (obstacleAhead) want = std::min(want, kPastObstacleSpeed);
    want = std::max(want, 1.5f);
    float err = want - v;
    if (err > 0)
        in.throttle = std::clamp(0.25f + err * 0.6f, 0.f, 1.f);
    else if (err < -0.3f)
        in.brake = v > 0.5f ? std::clamp(-err * 0.8f, 0.f, 1.f) : 0.f;

    // Stuck against something: back out with the wheel the other way, then plan again.
    if (std::abs(v) < 0.8f)
        stuckSeconds += dt;
    else
        stuckSeconds = 0;
    if (stuckSeconds > kStuckSeconds) {
        stuckSeconds = 0;
        ++unstickCount;
        backOutLeft = kBackOutSeconds;
        backOutSteer = in.steer > 0 ? -1.f : 1.f;
    }
    controller->rider = in;
}

}  // namespace platform
