/*
 * Runs the streets' vehicles: a lane simulation decides where each one goes, and scene objects
 * copy its poses. Update builds everything on the first frame that traffic is on and a road graph
 * exists, then steps the simulation, brings strays back, moves the objects and sounds the horns,
 * in that order. The objects, pitch and hornWait lists share the simulation's vehicle index, so
 * they must grow together and keep their order. Horns are played through a small pool of sources
 * shared by all vehicles.
 */
#include "scenes/gameplay/StreetTraffic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/GameOptions.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ai/LaneTraffic.h"
#include "platform/ai/RoadNetwork.h"
#include "scenes/models/Vehicle.h"

namespace scenes::gameplay {

using platform::GameObject;
using platform::LaneTraffic;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kPlayerRadius = 1.3f;     // the motorbike and its rider seen from above, with some air
constexpr float kSpawnClear = 45.f;       // no vehicle appears nearer the motorbike than this
constexpr float kHornAfter = 1.0f;        // seconds held up before the horn
constexpr float kHornAgain = 6.f;         // seconds between one car's horns
constexpr float kPassingHornEvery = 9.f;  // at most one toot from a passing car this often
constexpr float kHeard = 70.f;            // metres at which a horn has faded out
// The traffic stays round the motorbike: a vehicle further than kRecycleBeyond comes back between
// kComeBackNear and kComeBackFar, out of sight (not ahead).
constexpr float kRecycleBeyond = 260.f;
// The far limit stays below kRecycleBeyond, so a vehicle just brought back, at most 230 m away, is
// not at once due to be moved again.
constexpr float kComeBackNear = 110.f, kComeBackFar = 230.f;

// Drops the height: the y of a ground point is the world's z, which is why positions and headings
// from the simulation are read that way below.
Vec2 ground(const Vec3& p) {
    return {p.x, p.z};
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// LaneTraffic, and the unique_ptr needs the full type to delete it.
StreetTraffic::StreetTraffic() = default;
StreetTraffic::~StreetTraffic() = default;

void StreetTraffic::build() {
    platform::RoadNetwork* roads = platform::RoadNetwork::current();
    // Leaving sim null makes update try again on the next frame, so traffic may be switched on
    // before the road network exists.
    if (!roads || !roads->graph) return;
    LaneTraffic::Config cfg;
    // Half the diagonal of a car's footprint is the farthest its corners reach from its centre at
    // any heading; 0.3 m is added on top.
    cfg.clearance = std::hypot(models::kCarSize.x, models::kCarSize.z) * 0.5f + 0.3f;
    sim = std::make_unique<LaneTraffic>(roads->graph, zones, cfg);
    const float height = roads->graph->height;
    // With no motorbike, the point to avoid is put so far off that it rules out no spawn place.
    const Vec2 avoid = player ? ground(player->transform().position()) : Vec2(1e9f);
    const models::VehicleMeshes meshes = models::vehicleMeshes();
    platform::Scene& scene = gameObject().scene();
    for (int n = 0; n < cars + scooters; ++n) {
        bool car = n < cars;
        LaneTraffic::Vehicle kind;
        Vec3 size = car ? models::kCarSize : models::kScooterSize;
        kind.length = size.z;
        kind.width = size.x;
        // Cruising speeds in m/s vary with the counter so that vehicles don't move in step: cars
        // get 10 to 13, scooters 8.5, 9.5 or 10.5.
        kind.cruise = car ? 10.f + float(n % 4) : 8.5f + float(n % 3);
        int index = sim->spawn(kind, avoid, kSpawnClear);
        // A negative index means no vehicle was placed, so building stops with fewer. Cars are
        // placed first, so a shortage costs scooters before cars.
        if (index < 0) break;
        std::string name = (car ? "Car" : "Scooter") + std::to_string(index);
        // Root objects: a vehicle's pose is its own, with no parent to compose.
        GameObject* o = scene.createObject(name);
        o->transform().localPosition = {0, height, 0};
        auto* r = o->addComponent<platform::MeshRenderer>();
        r->mesh = car ? meshes.cars[size_t(n) % meshes.cars.size()]
                      : meshes.scooters[size_t(n) % meshes.scooters.size()];
        auto* body = o->addComponent<platform::RigidBody>();
        body->setKinematic(true);
        auto* box = o->addComponent<platform::Collider>();
        // The object's origin lies on the road, so the box is raised by half its height to stand
        // on it.
        box->center = {0, size.y * 0.5f, 0};
        box->size = size;
        objects.push_back(o);
        pitch.push_back(car ? 0.92f + 0.05f * float(n % 4) : 1.18f);
        hornWait.push_back(0);
    }
    GameObject* hornObject = scene.createObject("CarHorns", &gameObject());
    // Three sources let up to three horns overlap.
    for (int k = 0; k < 3; ++k) {
        auto* s = hornObject->addComponent<platform::AudioSource>();
        s->clip = platform::AudioClip::load("car_horn");
        hornPool.push_back(s);
    }
    shown = true;
    recycle(true);
    platform::log::info("street traffic: " + std::to_string(objects.size()) + " vehicles on " +
                        std::to_string(sim->openLanes()) + " of " + std::to_string(sim->allLanes()) +
                        " lanes");
}

void StreetTraffic::update() {
    const bool on = GameOptions::traffic();
    if (on && !sim) build();
    if (!sim) return;
    if (on != shown) {
        for (GameObject* o : objects) o->setActive(on);
        shown = on;
    }
    // While traffic is off the simulation is not stepped, so the vehicles reappear where they were
    // hidden.
    if (!on) return;
    const float dt = platform::Time::deltaTime();
    std::vector<LaneTraffic::Obstacle> obstacles;
    // An inactive motorbike is no obstacle, and the empty list also keeps the horns silent at the
    // end of this method.
    if (player && player->activeInHierarchy())
        obstacles.push_back({ground(player->transform().position()), kPlayerRadius});
    sim->step(dt, obstacles);
    // Frames with no elapsed time don't count, so a paused game moves no vehicle to a new place.
    if (dt > 0 && ++framesSinceRecycle >= 30) recycle(false);
    const float height =
        platform::RoadNetwork::current() ? platform::RoadNetwork::current()->graph->height : 0.f;
    const auto& vs = sim->vehicles();
    for (size_t i = 0; i < objects.size(); ++i) {
        // Yaw is measured from +Z towards +X, hence x comes first: heading (0, 1) gives 0 degrees
        // and (1, 0) gives 90.
        float yaw = std::atan2(vs[i].heading.x, vs[i].heading.y) * 180.f / 3.14159265f;
        objects[i]->transform().setPositionAndRotation({vs[i].position.x, height, vs[i].position.y},
                                                       platform::yawDegrees(yaw));
    }
    if (dt > 0 && !obstacles.empty()) soundHorns(dt);
}

void StreetTraffic::recycle(bool anywhere) {
    framesSinceRecycle = 0;
    if (!player) return;
    const Vec2 bike = ground(player->transform().position());
    const Vec3 f = player->transform().forward();
    for (int i = 0; i < int(objects.size()); ++i) {
        if (glm::length(sim->vehicles()[size_t(i)].position - bike) <= kRecycleBeyond) continue;
        // At the start the whole neighbourhood is out of sight behind the briefing.
        if (anywhere)
            sim->relocate(i, bike, kSpawnClear, kComeBackFar, Vec2(0));
        else
            sim->relocate(i, bike, kComeBackNear, kComeBackFar, {f.x, f.z});
    }
}

void StreetTraffic::soundHorns(float dt) {
    const Vec2 bike = ground(player->transform().position());
    const auto& vs = sim->vehicles();
    passingWait = std::max(0.f, passingWait - dt);
    for (size_t i = 0; i < objects.size(); ++i) {
        hornWait[i] = std::max(0.f, hornWait[i] - dt);
        float d = glm::length(vs[i].position - bike);
        // One wait covers both kinds of horn: a car that has just tooted in passing must also let
        // it run out before complaining of being held up.
        if (hornWait[i] > 0) continue;
        if (vs[i].heldFor >= kHornAfter) {
            honk(int(i), d);
            continue;
        }
        // A car going by close: one toot in a few.
        if (passingWait <= 0 && d < 9.f && vs[i].speed > 4.f) {
            // The unsigned arithmetic wraps round by design. The draw uses the upper bits because
            // the low bits of such a generator repeat after few steps.
            rng = rng * 1664525u + 1013904223u;
            // The wait starts before the draw, so a silent draw uses up the 9 seconds too;
            // otherwise the next frame would draw again and a close car would nearly always toot.
            passingWait = kPassingHornEvery;
            if ((rng >> 16) % 3 == 0) honk(int(i), d);
        }
    }
}

void StreetTraffic::honk(int vehicle, float distance) {
    hornWait[size_t(vehicle)] = kHornAgain;
    if (hornPool.empty()) return;
    // Sources are taken in turn, so a fourth horn in quick succession takes over the one used
    // longest ago.
    platform::AudioSource* s = hornPool[size_t(nextHorn++) % hornPool.size()];
    // Volume falls in a straight line with distance: half at 35 m, nothing from 70 m on.
    float fade = std::clamp(1.f - distance / kHeard, 0.f, 1.f);
    s->volume = (trafficHorns ? trafficHorns->volume : 1.f) * fade;
    s->ignoreListenerPause = trafficHorns && trafficHorns->ignoreListenerPause;
    s->pitch = pitch[size_t(vehicle)];
    s->play();
    ++horns;
}

}  // namespace scenes::gameplay
