// Street traffic and pedestrians in the real gameplay city, headless. Ten minutes with traffic on, the
// motorbike moved from stop to stop, never put a vehicle or a walker into any mission's task trigger or any
// cut-scene's orbit; with traffic off a mission rides to the frame as in a city without street life; a car
// stops for the motorbike, sounds its horn, and holds still when the motorbike rides into it; everything
// stands at time scale 0.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frontend/GameOptions.h"
#include "platform/Input.h"
#include "platform/ai/Autopilot.h"
#include "platform/ai/LaneTraffic.h"
#include "platform/ai/RoadNetwork.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/MissionStops.h"
#include "scenes/gameplay/Pedestrians.h"
#include "scenes/gameplay/StreetTraffic.h"
#include "support/GameplayHarness.h"

namespace {

using namespace platform;
using scenes::gameplay::Pedestrians;
using scenes::gameplay::StreetTraffic;

// A box seen from above: centre, unit axis of its width, half width and half length.
struct Footprint {
    Vec2 centre, axis, half;
};

Footprint footprint(const GameObject& o) {
    const Collider* c = o.getComponent<Collider>();
    Vec3 p = o.transform().position(), r = o.transform().right();
    return {{p.x, p.z}, glm::normalize(Vec2(r.x, r.z)), {c->size.x * 0.5f, c->size.z * 0.5f}};
}

// Separating axes: two boxes overlap unless one of their four side directions parts them.
bool overlap(const Footprint& a, const Footprint& b) {
    auto radius = [](const Footprint& f, Vec2 axis) {
        Vec2 across(f.axis.y, -f.axis.x);
        return std::abs(glm::dot(f.axis, axis)) * f.half.x + std::abs(glm::dot(across, axis)) * f.half.y;
    };
    for (Vec2 axis : {a.axis, Vec2(a.axis.y, -a.axis.x), b.axis, Vec2(b.axis.y, -b.axis.x)})
        if (std::abs(glm::dot(b.centre - a.centre, axis)) > radius(a, axis) + radius(b, axis)) return false;
    return true;
}

float distanceTo(const Footprint& f, Vec2 p) {
    Vec2 d = p - f.centre, across(f.axis.y, -f.axis.x);
    Vec2 local(std::abs(glm::dot(d, f.axis)), std::abs(glm::dot(d, across)));
    return glm::length(glm::max(local - f.half, Vec2(0)));
}

struct Circle {
    Vec2 centre;
    float radius;
};

// The circle the cut-scene camera flies round each stop.
std::vector<Circle> orbits() {
    std::vector<Circle> out;
    for (const auto& o : scenes::city::cutSceneOrbits())
        out.push_back({{o.x, o.z}, glm::length(Vec2(o.cameraX - o.x, o.cameraZ - o.z)) + o.centreSlack});
    return out;
}

// Every task target of every mission, active or not.
std::vector<Footprint> triggers(Engine& engine) {
    std::vector<Footprint> out;
    for (GameObject* o : engine.allObjects())
        if (o->tag == scenes::kTargetTag)
            if (const Collider* c = o->getComponent<Collider>(); c && c->isTrigger)
                out.push_back(footprint(*o));
    return out;
}

// The task triggers by 24 m cell, each in every cell within 10 m of it, so a footprint looks in its own cell.
struct ZoneGrid {
    static constexpr float kCell = 24;
    std::map<std::pair<int, int>, std::vector<Footprint>> cells;
    explicit ZoneGrid(const std::vector<Footprint>& zones) {
        for (const Footprint& z : zones) {
            float reach = glm::length(z.half) + 10;
            for (int i = cell(z.centre.x - reach); i <= cell(z.centre.x + reach); ++i)
                for (int j = cell(z.centre.y - reach); j <= cell(z.centre.y + reach); ++j)
                    cells[{i, j}].push_back(z);
        }
    }
    static int cell(float v) { return int(std::floor(v / kCell)); }
    const std::vector<Footprint>& near(Vec2 p) const {
        static const std::vector<Footprint> none;
        auto it = cells.find({cell(p.x), cell(p.y)});
        return it == cells.end() ? none : it->second;
    }
};

class StreetLife : public ::testing::Test {
protected:
    static Engine::Config at30() {
        Engine::Config c;
        c.fixedFrameTime = 1.0 / 30;
        return c;
    }
    StreetTraffic& traffic(missiontest::Gameplay& g) {
        return *g.object("StreetTraffic")->getComponent<StreetTraffic>();
    }
    Pedestrians& walkers(missiontest::Gameplay& g) {
        return *g.object("Pedestrians")->getComponent<Pedestrians>();
    }
    // Puts the standing motorbike in its lane `back` metres before a stop, facing it.
    void placeBefore(missiontest::Gameplay& g, const scenes::city::BikePose& stop, float back) {
        float yaw = glm::radians(stop.yaw);
        Vec2 forward(std::sin(yaw), std::cos(yaw));
        const RoadGraph& roads = *RoadNetwork::current()->graph;
        RoadGraph::RoadPoint lane = roads.nearestLane(Vec2(stop.x, stop.z) - forward * back, forward);
        float laneYaw = glm::degrees(std::atan2(lane.direction.x, lane.direction.y));
        g.bike()->transform().setPositionAndRotation({lane.point.x, stop.y, lane.point.y},
                                                     yawDegrees(laneYaw));
    }
};

TEST_F(StreetLife, TenMinutesNeverEnterATaskTriggerOrACutSceneOrbit) {
    missiontest::Gameplay g(15, true, at30());
    GameOptions::setTraffic(true, false);
    g.start();
    g.dismissBriefing();
    Timer::timeRemaining = 100000;  // the mission stays on for the whole run
    const std::vector<Footprint> zones = triggers(g.engine);
    const ZoneGrid grid(zones);
    const std::vector<Circle> circles = orbits();
    ASSERT_GT(zones.size(), 60u);
    g.engine.runFrames(1);  // the street life is built in its first update
    StreetTraffic& cars = traffic(g);
    Pedestrians& people = walkers(g);

    // The motorbike visits the stops of every mission in turn, 20 s at each, so the traffic gathers round
    // one stop after another.
    std::vector<scenes::city::BikePose> stops;
    for (const auto& m : scenes::city::missionStops())
        for (const auto& t : m.tasks) stops.push_back(t);
    int checks = 0;
    float travelled = 0;
    std::vector<Vec3> last;
    for (int visit = 0; visit < 30; ++visit) {
        placeBefore(g, stops[size_t(visit * 7) % stops.size()], 30);
        for (int frame = 0; frame < 20 * 30; ++frame) {
            g.engine.runFrames(1);
            const auto& vehicles = cars.vehicles();
            ASSERT_GT(vehicles.size(), 40u);
            if (last.empty())
                for (GameObject* v : vehicles) last.push_back(v->transform().position());
            for (size_t i = 0; i < vehicles.size(); ++i) {
                Vec3 now = vehicles[i]->transform().position();
                travelled +=
                    glm::length(now - last[i]) < 20 ? glm::length(now - last[i]) : 0;  // not a move back
                last[i] = now;
                Footprint f = footprint(*vehicles[i]);
                for (const Footprint& z : grid.near(f.centre))
                    ASSERT_FALSE(overlap(f, z)) << vehicles[i]->name << " in a task trigger at ("
                                                << f.centre.x << ", " << f.centre.y << ")";
                // The box's round outline (half its diagonal) stays outside every orbit.
                for (const Circle& c : circles) {
                    ASSERT_GT(glm::length(c.centre - f.centre) - glm::length(f.half), c.radius - 1e-3f)
                        << vehicles[i]->name << " in the orbit round (" << c.centre.x << ", " << c.centre.y
                        << ")";
                }
                ++checks;
            }
            for (GameObject* w : people.walkers()) {
                Vec3 p = w->transform().position();
                Vec2 q(p.x, p.z);
                for (const Footprint& z : grid.near(q))
                    ASSERT_GT(distanceTo(z, q), 0.25f) << w->name << " in a task trigger";
                for (const Circle& c : circles)
                    ASSERT_GT(glm::length(q - c.centre), c.radius + 0.25f) << w->name << " in an orbit";
            }
        }
    }
    EXPECT_GT(checks, 30 * 600 * 40);
    // The traffic drove all the while: on average well over a kilometre each in the ten minutes.
    EXPECT_GT(travelled / float(cars.vehicles().size()), 1000.f);
}

// What a mission under the autopilot does, frame by frame: when each task target went and where the motorbike
// ended.
struct RideLog {
    std::vector<long> targetGone;
    Vec3 bikeAt{0};
    long frames = 0;
    bool operator==(const RideLog&) const = default;
};

RideLog rideMission(int level, bool withoutStreetLife) {
    missiontest::Gameplay g(level);
    if (withoutStreetLife)
        g.engine.setBuildList({[](Scene&) {}, [](Scene&) {},
                               [](Scene& scene) {
                                   scenes::buildGameplay(scene);
                                   auto* ads =
                                       scene.createObject("TestAdManager")->addComponent<MobAdsNetwork>();
                                   ads->InterstitialIds = {MobAdsNetwork::kTestInterstitialId};
                                   ads->PackageName = "com.pillion.game";
                                   for (const auto& o : scene.objects())
                                       if (o->name == "StreetTraffic" || o->name == "Pedestrians")
                                           destroy(o.get());
                               }});
    g.start();
    g.dismissBriefing();
    g.bike()->getComponent<Autopilot>()->engaged = true;
    RideLog log;
    const auto& targets = g.script(level).Tasks;
    log.targetGone.assign(targets.size(), -1);
    std::vector<bool> shown(targets.size(), false);
    g.engine.runUntil(
        [&] {
            for (size_t k = 0; k < targets.size(); ++k) {
                bool now = targets[k]->activeInHierarchy();
                if (shown[k] && !now && log.targetGone[k] < 0) log.targetGone[k] = Time::frameCount();
                shown[k] = shown[k] || now;
            }
            return g.active("LevelCompl");
        },
        300);
    log.bikeAt = g.bike()->transform().position();
    log.frames = Time::frameCount();
    EXPECT_EQ(g.object("StreetTraffic") != nullptr, !withoutStreetLife);
    return log;
}

}  // namespace

// Traffic is off unless asked for (headless runs, tests): then a mission under the autopilot rides to the
// frame and the millimetre as it does in a city with no street life at all.
TEST_F(StreetLife, OffItChangesNothingOfAMissionsRide) {
    for (int level : {1, 4}) {
        RideLog with = rideMission(level, false), without = rideMission(level, true);
        EXPECT_TRUE(with == without) << "mission " << level << ": " << with.frames << " frames against "
                                     << without.frames;
        EXPECT_GT(with.frames, 600) << "mission " << level << " was ridden";
        for (long f : with.targetGone) EXPECT_GT(f, 0) << "mission " << level << " reached every target";
    }
}

// A car the motorbike stands in front of stops short and sounds its horn, heard as the traffic horns are (the
// music setting: off, sound effects on, it is silent); ridden into, it stands while the motorbike bounces off
// it; at time scale 0 no car, scooter or walker moves.
class CarAndBike : public StreetLife, public ::testing::WithParamInterface<const char*> {};

TEST_P(CarAndBike, ACarStopsForTheMotorbikeHootsAndStandsWhenRiddenInto) {
    const bool music = std::string(GetParam()) == "On";
    missiontest::Gameplay g(2);
    g.engine.services().prefs->setString("Music", GetParam());
    g.engine.services().prefs->setString("Sound", "On");
    GameOptions::setTraffic(true, false);
    g.start();
    g.dismissBriefing();
    g.engine.runFrames(2);
    StreetTraffic& cars = traffic(g);
    const RoadGraph& roads = *RoadNetwork::current()->graph;
    // A car moving with 40 m of straight road ahead of it, well clear of any junction.
    g.engine.runFor(3);
    int pick = -1;
    for (size_t i = 0; i < cars.vehicles().size() && pick < 0; ++i) {
        const auto& v = cars.simulation()->vehicles()[i];
        if (cars.vehicles()[i]->name.rfind("Car", 0) != 0 || v.speed < 3) continue;
        bool clear = true;
        for (float d = 0; d <= 40; d += 2)
            for (const auto& n : roads.nodes())
                clear = clear && glm::length(v.position + v.heading * d - n.position) > 16;
        if (clear) pick = int(i);
    }
    ASSERT_GE(pick, 0) << "no car with a clear street ahead";
    GameObject* car = cars.vehicles()[size_t(pick)];
    auto sim = [&] { return cars.simulation()->vehicles()[size_t(pick)]; };
    Vec2 ahead = sim().position + sim().heading * 22.f;
    float yaw = glm::degrees(std::atan2(-sim().heading.x, -sim().heading.y));
    g.bike()->transform().setPositionAndRotation({ahead.x, scenes::city::kStreetHeight, ahead.y},
                                                 yawDegrees(yaw));
    g.engine.runFor(4);
    EXPECT_LT(sim().speed, 0.01f);
    Vec3 stood = car->transform().position();
    g.engine.runFor(1);
    EXPECT_EQ(car->transform().position(), stood) << "it stands";
    float gap = glm::length(Vec2(g.bike()->transform().position().x, g.bike()->transform().position().z) -
                            sim().position) -
                sim().length * 0.5f - 1.0f;
    EXPECT_GT(gap, 0.5f) << "it stopped short of the motorbike";
    EXPECT_GE(cars.hornsSounded(), 1);
    ASSERT_GE(g.audio->count("car_horn"), 1);
    for (const auto& p : g.audio->played)
        if (p.clip == "car_horn") {
            EXPECT_EQ(p.audible, music) << "Music " << GetParam();
        }

    // Full throttle into its bonnet: the motorbike never gets through, the car never moves.
    float closest = 1e9f;
    for (int f = 0; f < 4 * 60; ++f) {
        Input::setKey(Key::Up, true);
        g.engine.runFrames(1);
        Vec3 b = g.bike()->transform().position();
        closest = std::min(closest, glm::dot(Vec2(b.x, b.z) - sim().position, sim().heading));
        ASSERT_EQ(car->transform().position(), stood) << "frame " << f;
    }
    Input::setKey(Key::Up, false);
    EXPECT_GT(closest, sim().length * 0.5f + 0.6f) << "the motorbike went into the car";
    EXPECT_LT(closest, sim().length * 0.5f + 2.f) << "the motorbike reached the car";

    // Frozen: not a millimetre at time scale 0.
    Time::setTimeScale(0);
    g.engine.runFrames(1);
    std::vector<Vec3> before;
    for (GameObject* o : cars.vehicles()) before.push_back(o->transform().position());
    for (GameObject* o : walkers(g).walkers()) before.push_back(o->transform().position());
    g.engine.runFor(2);
    std::vector<Vec3> after;
    for (GameObject* o : cars.vehicles()) after.push_back(o->transform().position());
    for (GameObject* o : walkers(g).walkers()) after.push_back(o->transform().position());
    EXPECT_EQ(before, after);
}

INSTANTIATE_TEST_SUITE_P(Music, CarAndBike, ::testing::Values("On", "Off"));
