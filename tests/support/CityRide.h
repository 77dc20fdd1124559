// CityRide: the shipped city with the motorbike and a chain of stop triggers tagged "Destination", the way
// the mission scripts set them up: a stop hides itself when the bike enters, freezes and places the bike for
// a cut-scene of `cutSceneSeconds`, then releases it and shows the next stop. Used by the ride tests and the
// benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frontend/LevelSelection.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/ai/Autopilot.h"
#include "platform/bike/MotorbikeController.h"
#include "scenes/MotorbikeObject.h"
#include "scenes/city/City.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/CityPlaces.h"
#include "scenes/city/MissionStops.h"
#include "scenes/gameplay/ChaseCamera.h"
#include "scenes/models/PlaceModels.h"

namespace ride {

using namespace platform;

struct RideState {
    GameObject* bike = nullptr;
    std::vector<GameObject*> stops;
    std::vector<double> reachedAt;  // scaled time of each stop's entry
    int entries = 0;
    double startedAt = 0;
    bool finished = false;
};

class StopTrigger : public Component {
public:
    RideState* state = nullptr;
    int index = 0;
    scenes::city::BikePose pose{};
    float cutSceneSeconds = 5;

    void onTriggerEnter(Collider& other) override {
        if (other.tag() != "Player") return;
        ++state->entries;
        state->reachedAt.push_back(Time::time());
        gameObject().setActive(false);
        startSequence(cutScene());
    }

private:
    Sequence cutScene() {
        GameObject* bike = state->bike;
        auto* controller = bike->getComponent<MotorbikeController>();
        auto* body = bike->getComponent<RigidBody>();
        controller->controlEnabled = false;
        controller->neutral = true;
        body->setKinematic(true);
        bike->transform().setPositionAndRotation({pose.x, pose.y, pose.z}, yawDegrees(pose.yaw));
        co_await seconds(cutSceneSeconds);
        controller->controlEnabled = true;
        controller->neutral = false;
        body->setKinematic(false);
        if (index + 1 < int(state->stops.size()))
            state->stops[index + 1]->setActive(true);
        else
            state->finished = true;
    }
};

// Builds the city, the bike at `start` and one trigger (4 x 3 x 4 m) per stop, the first one active.
inline void buildRide(Scene& scene, RideState& state, const scenes::city::BikePose& start,
                      const std::vector<scenes::city::BikePose>& stops, bool autopilot = true) {
    scenes::city::build(scene);
    state.bike = scenes::buildMotorbike(scene);
    state.bike->transform().setPositionAndRotation({start.x, start.y, start.z}, yawDegrees(start.yaw));
    state.bike->getComponent<Autopilot>()->engaged = autopilot;
    for (int i = 0; i < int(stops.size()); ++i) {
        GameObject* stop = scene.createObject("Stop" + std::to_string(i));
        stop->tag = "Destination";
        stop->transform().setPositionAndRotation({stops[i].x, stops[i].y, stops[i].z},
                                                 yawDegrees(stops[i].yaw));
        auto* box = stop->addComponent<Collider>();
        box->isTrigger = true;
        box->center = {0, 1.5f, 0};
        box->size = {4, 3, 4};
        auto* trigger = stop->addComponent<StopTrigger>();
        trigger->state = &state;
        trigger->index = i;
        trigger->pose = stops[i];
        stop->setActive(i == 0);
        state.stops.push_back(stop);
    }
}

// The first building north of the long east-west street (z = 50.31) west of x = -260: a wall to ride at.
inline const scenes::city::Box* firstBuildingNorthOfTheLongStreet() {
    for (const auto& b : scenes::city::layout().buildings)
        if (b.center.z > 50.31f && b.center.z - b.size.z * 0.5f < 70 && b.center.x > -300 &&
            b.center.x < -260)
            return &b;
    return nullptr;
}

// The gameplay's chase camera behind the bike.
inline scenes::gameplay::ChaseCamera* addChaseCamera(Scene& scene, GameObject* bike) {
    GameObject* o = scene.createObject("MainCamera");
    o->addComponent<Camera>()->fieldOfView = 60;
    auto* chase = o->addComponent<scenes::gameplay::ChaseCamera>();
    chase->target = &bike->transform();
    return chase;
}

// Every solid of the shipped city as boxes: buildings, street furniture, tree trunks, the boundary walls.
struct Solid {
    Vec3 center, half;
    const char* kind;
};
// With `withLooks`, also what has no collider but fills the screen from inside: tree crowns, shelter roofs.
// The places on the stops' lots are those the selected mission shows.
inline const std::vector<Solid>& citySolids(bool withLooks = false) {
    namespace city = scenes::city;
    static const std::vector<Solid> all = [] {
        const auto& c = city::layout();
        std::vector<Solid> out;
        for (const auto& b : c.buildings) out.push_back({b.center, b.size * 0.5f, "building"});
        for (const auto& b : c.props) out.push_back({b.center, b.size * 0.5f, "prop"});
        for (const Vec3& t : c.trees) out.push_back({t + Vec3(0, 1.3f, 0), {0.225f, 1.3f, 0.225f}, "tree"});
        Vec2 lo = c.boundsMin, hi = c.boundsMax, mid = (lo + hi) * 0.5f, span = hi - lo;
        const float h = city::kStreetHeight + 1.5f;
        out.push_back({{mid.x, h, lo.y - 1}, {span.x * 0.5f + 2, 1.5f, 1}, "wall"});
        out.push_back({{mid.x, h, hi.y + 1}, {span.x * 0.5f + 2, 1.5f, 1}, "wall"});
        out.push_back({{lo.x - 1, h, mid.y}, {1, 1.5f, span.y * 0.5f}, "wall"});
        out.push_back({{hi.x + 1, h, mid.y}, {1, 1.5f, span.y * 0.5f}, "wall"});
        return out;
    }();
    static const std::vector<Solid> looks = [] {
        const auto& c = city::layout();
        std::vector<Solid> out = all;
        for (const Vec3& t : c.trees) out.push_back({t + Vec3(0, 3.6f, 0), Vec3(1.8f), "tree crown"});
        for (const auto& s : c.busStops) {
            bool alongX = std::abs(s.along.x) > 0.5f;
            out.push_back({s.shelter + Vec3(0, 2.7f, 0),
                           alongX ? Vec3(2.3f, 0.075f, 1.0f) : Vec3(1.0f, 0.075f, 2.3f), "shelter roof"});
        }
        return out;
    }();
    static std::map<std::pair<int, bool>, std::vector<Solid>> withPlaces;
    int level = LevelSelection::SelectedLevel;
    if (level < 1 || level > 15) level = 1;
    auto [it, fresh] = withPlaces.try_emplace({level, withLooks}, withLooks ? looks : all);
    if (fresh)
        for (const auto& p : city::layout().plots) {
            const Vec2 front = p.frontCentre(), right(p.facing.y, -p.facing.x);
            const city::Place kind = city::CityPlaces::placeFor(level, p.stop);
            for (const auto& [at, size] : scenes::models::placeModel(kind, p.size()).solids) {
                Vec2 xz = front + right * at.x + p.facing * at.z;
                Vec2 extent = glm::abs(right) * size.x + glm::abs(p.facing) * size.z;
                it->second.push_back({{xz.x, city::kStreetHeight + at.y, xz.y},
                                      Vec3(extent.x, size.y, extent.y) * 0.5f,
                                      "place"});
            }
        }
    return it->second;
}

// What solid of the city (or the street) lies within `clearance` of p, or "" when p is clear.
inline std::string solidNear(Vec3 p, float clearance, bool withLooks = false) {
    if (p.y < scenes::city::kStreetHeight + clearance) return "street";
    for (const Solid& s : citySolids(withLooks)) {
        Vec3 d = glm::max(glm::abs(p - s.center) - s.half, Vec3(0));
        if (glm::length(d) < clearance) return s.kind;
    }
    return {};
}

// What solid the segment from a to b passes through (boxes shrunk by `inset`), or "" when the line is clear.
inline std::string solidOnLine(Vec3 a, Vec3 b, float inset = 0.f, bool withLooks = false) {
    Vec3 d = b - a;
    for (const Solid& s : citySolids(withLooks)) {
        Vec3 lo = s.center - s.half + Vec3(inset), hi = s.center + s.half - Vec3(inset);
        float t0 = 0, t1 = 1;
        bool miss = false;
        for (int i = 0; i < 3 && !miss; ++i) {
            if (std::abs(d[i]) < 1e-6f) {
                miss = a[i] < lo[i] || a[i] > hi[i];
                continue;
            }
            float u = (lo[i] - a[i]) / d[i], v = (hi[i] - a[i]) / d[i];
            if (u > v) std::swap(u, v);
            t0 = std::max(t0, u);
            t1 = std::min(t1, v);
            miss = t0 > t1;
        }
        if (!miss) return s.kind;
    }
    return {};
}

// Watches a camera every frame: where it was closest to a solid, and what it was inside, if anything.
struct CameraWatch {
    float clearance = 0.3f;  // the near plane
    long frames = 0, pulledIn = 0;
    std::string firstFault;
    void check(const GameObject& camera, const std::string& when,
               const scenes::gameplay::ChaseCamera* chase) {
        ++frames;
        if (chase && chase->armLength() < chase->freeLength() - 0.5f) ++pulledIn;
        Vec3 p = camera.transform().position();
        std::string near = solidNear(p, clearance);
        if (!near.empty() && firstFault.empty())
            firstFault = "camera within " + std::to_string(clearance) + " m of a " + near + " at (" +
                         std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                         ") " + when;
    }
};

}  // namespace ride
