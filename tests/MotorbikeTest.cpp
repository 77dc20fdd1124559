// The motorbike kit on the real city: rider input from every source, top speed, brake then reverse, steering
// lock against speed, lean, the frozen and neutral states, walls, the reset key, and a long random ride.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/Input.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/bike/RiderInput.h"
#include "scenes/city/CityLayout.h"
#include "support/CityRide.h"

using namespace platform;
namespace city = scenes::city;

namespace {

TEST(RiderInput, CombinesKeyboardGamepadAndTouchButtons) {
    struct Case {
        const char* what;
        std::set<Key> held;
        GamepadInput pad;
        TouchDriveInput touch;
        float steer, throttle, brake;
        bool handbrake;
    };
    GamepadInput stick;
    stick.connected = true;
    stick.leftStickX = -0.5f;
    stick.rightTrigger = 0.7f;
    GamepadInput unplugged = stick;
    unplugged.connected = false;
    GamepadInput drift;
    drift.connected = true;
    drift.leftStickX = 0.08f;  // inside the dead zone
    const Case cases[] = {
        {"nothing", {}, {}, {}, 0, 0, 0, false},
        {"arrows", {Key::Up, Key::Right}, {}, {}, 1, 1, 0, false},
        {"wasd", {Key::W, Key::A}, {}, {}, -1, 1, 0, false},
        {"down brakes", {Key::S}, {}, {}, 0, 0, 1, false},
        {"space holds", {Key::Space}, {}, {}, 0, 0, 0, true},
        {"left and right cancel", {Key::Left, Key::Right}, {}, {}, 0, 0, 0, false},
        {"gamepad", {}, stick, {}, -0.5f, 0.7f, 0, false},
        {"gamepad unplugged", {}, unplugged, {}, 0, 0, 0, false},
        {"stick dead zone", {}, drift, {}, 0, 0, 0, false},
        {"touch", {}, {}, {false, true, true, false}, 1, 1, 0, false},
        {"keys beat a half stick", {Key::Right}, stick, {}, 1, 0.7f, 0, false},
    };
    for (const Case& c : cases) {
        InputState keys;
        keys.held = c.held;
        RiderInput in = combineRiderInput(keys, c.pad, c.touch);
        EXPECT_FLOAT_EQ(in.steer, c.steer) << c.what;
        EXPECT_FLOAT_EQ(in.throttle, c.throttle) << c.what;
        EXPECT_FLOAT_EQ(in.brake, c.brake) << c.what;
        EXPECT_EQ(in.handbrake, c.handbrake) << c.what;
    }
    InputState keys;
    keys.downThisFrame = {Key::R};
    EXPECT_TRUE(combineRiderInput(keys, {}, {}).reset);
}

// The bike alone in the city, on the long east-west street at z = 50.31, facing east.
struct Ride {
    Engine engine;
    ride::RideState state;
    MotorbikeController* bike = nullptr;

    explicit Ride(city::BikePose start = {-300, 9214.5f, 47.8f, 90}) {
        engine.setBuildList({[&](Scene& s) { ride::buildRide(s, state, start, {}, false); }});
        engine.loadFirstScene(0);
        bike = state.bike->getComponent<MotorbikeController>();
    }
    Vec3 position() const { return state.bike->transform().position(); }
    float yaw() const { return state.bike->transform().eulerAngles().y; }
    void hold(std::initializer_list<Key> keys) {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space}) Input::setKey(k, false);
        for (Key k : keys) Input::setKey(k, true);
    }
};

TEST(Motorbike, ReachesAboutNinetyKilometresAnHourAndNoMore) {
    Ride r;
    r.hold({Key::Up});
    r.engine.runFor(4);
    EXPECT_GT(r.bike->speed, 50.f);  // brisk off the line
    r.engine.runFor(16);
    EXPECT_GT(r.bike->speed, 86.f);
    EXPECT_LT(r.bike->speed, 92.f);
    EXPECT_GT(r.bike->engineRpm, 1000.f);
    EXPECT_GT(r.bike->currentTorque, 0.f);
    EXPECT_NEAR(r.position().z, 47.8f, 0.2f) << "straight on without steering";
}

TEST(Motorbike, BrakesToAStopThenReverses) {
    Ride r;
    r.hold({Key::Up});
    r.engine.runFor(3);
    float before = r.bike->speed;
    ASSERT_GT(before, 40.f);
    r.hold({Key::Down});
    float last = before;
    double stoppedAt = -1;
    for (int i = 0; i < 240; ++i) {
        r.engine.runFrames(1);
        if (stoppedAt < 0) {
            EXPECT_LE(r.bike->speed, last + 1e-3f);
            last = r.bike->speed;
            if (r.bike->speed <= 0.5f) stoppedAt = i / 60.0;
        }
    }
    ASSERT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 2.0);
    EXPECT_LT(r.bike->speed, -5.f);  // now backing up
    EXPECT_GT(r.bike->speed, -19.f);
    EXPECT_FLOAT_EQ(r.bike->reverseInput, 1.f);

    r.hold({Key::Space});  // the hand brake stops it and does not reverse
    r.engine.runFor(1.5);
    EXPECT_NEAR(r.bike->speed, 0, 0.5f);
}

TEST(Motorbike, SteersTightWhenSlowAndWithinGripWhenFast) {
    // Full lock for two seconds at a steady speed: the heading change shows the turning radius.
    struct Case {
        float speedKmh;
        float minRadius, maxRadius;
    };
    for (Case c : {Case{15, 1.5f, 6}, Case{72, 35, 90}}) {
        Ride r;
        r.hold({Key::Up});
        r.engine.runUntil([&] { return r.bike->speed >= c.speedKmh; }, 20);
        r.hold({});
        float v = r.bike->forwardSpeed();
        float yaw0 = r.yaw();
        r.hold({Key::Right});
        r.engine.runFor(0.5);
        float yaw1 = r.yaw();
        float turned = std::fmod(yaw1 - yaw0 + 540.f, 360.f) - 180.f;
        float rate = turned / 0.5f * 3.14159f / 180.f;
        float radius = r.bike->forwardSpeed() / std::max(rate, 1e-3f);
        EXPECT_GT(turned, 0) << "steering right turns right";
        EXPECT_GT(radius, c.minRadius) << c.speedKmh << " km/h, v " << v;
        EXPECT_LT(radius, c.maxRadius) << c.speedKmh << " km/h";
        EXPECT_GT(r.bike->lean(), 3.f) << "leans into the turn";
        GameObject* body = r.state.bike->findChild("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_LT(body->transform().localRotation.z, 0.f)
            << "the visual leans, the physics body stays upright";
        EXPECT_GT(r.state.bike->transform().up().y, 0.999f);
    }
}

TEST(Motorbike, IgnoresTheRiderWhileControlIsOffAndNeutralMeansNoDrive) {
    struct Case {
        bool controlEnabled, neutral;
        bool moves;
    };
    for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        Ride r;
        r.bike->controlEnabled = c.controlEnabled;
        r.bike->neutral = c.neutral;
        r.hold({Key::Up, Key::Left});
        r.engine.runFor(2);
        float moved = glm::length(r.position() - Vec3(-300, 9214.5f, 47.8f));
        if (c.moves)
            EXPECT_GT(moved, 5.f);
        else
            EXPECT_LT(moved, 0.1f) << "control " << c.controlEnabled << " neutral " << c.neutral;
        EXPECT_EQ(r.bike->forwardInput, c.moves ? 1.f : 0.f);
        EXPECT_EQ(r.bike->steerInput, c.controlEnabled ? -1.f : 0.f);
    }
}

TEST(Motorbike, StopsAgainstABuildingWithoutPassingThrough) {
    // The first building north of the start street, ridden at head on.
    const auto& buildings = city::layout().buildings;
    const city::Box* target = nullptr;
    for (const auto& b : buildings)
        if (b.center.z > 50.31f && b.center.z - b.size.z * 0.5f < 70 && b.center.x > -300 &&
            b.center.x < -260) {
            target = &b;
            break;
        }
    ASSERT_NE(target, nullptr);
    float face = target->center.z - target->size.z * 0.5f;
    Ride r({target->center.x, 9214.5f, face - 25, 0});
    r.hold({Key::Up});
    r.engine.runFor(6);
    EXPECT_LT(r.position().z, face - 0.5f);
    EXPECT_GT(r.position().z, face - 2.5f);
    EXPECT_LT(std::abs(r.bike->speed), 3.f);
}

TEST(Motorbike, ResetPutsItOnTheNearestLaneFacingAlongIt) {
    Ride r({-5, 9214.5f, 95, 37});  // in the park, at an angle
    r.hold({Key::Up});
    r.engine.runFor(0.5);
    r.hold({});
    Input::pressKey(Key::R);
    r.engine.runFrames(2);
    const RoadGraph& roads = *RoadNetwork::current()->graph;
    Vec3 p = r.position();
    Vec3 f = r.state.bike->transform().forward();
    auto lane = roads.nearestLane({p.x, p.z}, {f.x, f.z});
    EXPECT_LT(lane.distance, 0.3f);
    EXPECT_GT(glm::dot(glm::normalize(Vec2(f.x, f.z)), lane.direction), 0.999f);
    EXPECT_NEAR(r.bike->speed, 0, 0.5f);
    EXPECT_NEAR(p.y, 9214.5f, 0.1f);
}

// Overlap of the bike's box (yawed) with an axis-aligned trigger box, in plan view, grown by `grow`.
bool overlaps(const GameObject& bike, const GameObject& trigger, float grow) {
    const Collider* bc = bike.getComponent<Collider>();
    const Collider* tc = trigger.getComponent<Collider>();
    Vec3 bp = bike.transform().transformPoint(bc->center);
    Vec3 tp = trigger.transform().transformPoint(tc->center);
    Vec3 f = bike.transform().forward(), rt = bike.transform().right();
    Vec2 axes[4] = {{1, 0}, {0, 1}, glm::normalize(Vec2(f.x, f.z)), glm::normalize(Vec2(rt.x, rt.z))};
    Vec2 bh(bc->size.x * 0.5f + grow, bc->size.z * 0.5f + grow);  // right, forward half sizes
    Vec2 th(tc->size.x * 0.5f, tc->size.z * 0.5f);
    Vec2 d(bp.x - tp.x, bp.z - tp.z);
    for (Vec2 a : axes) {
        float rb = bh.x * std::abs(glm::dot(axes[3], a)) + bh.y * std::abs(glm::dot(axes[2], a));
        float rtg = th.x * std::abs(a.x) + th.y * std::abs(a.y);
        if (std::abs(glm::dot(d, a)) > rb + rtg) return false;
    }
    return true;
}

struct Counter : Component {
    int entries = 0;
    void onTriggerEnter(Collider& c) override { entries += c.tag() == "Player"; }
};

class RandomRide : public ::testing::TestWithParam<int> {};

// Four rides of 150 s with different seeds: ten minutes of a rider mashing keys.
TEST_P(RandomRide, NeverFallsThroughFlipsOverOrEntersABuildingAndTriggersCountEachEntryOnce) {
    Ride r({-240, 9214.5f, 47.8f, 90});
    // A trigger over every junction and every stretch of street: a random rider keeps crossing them.
    std::vector<GameObject*> gates;
    Scene& scene = *r.engine.activeScene();
    const RoadGraph& roads = *city::layout().roads;
    std::vector<Vec2> spots;
    for (const auto& node : roads.nodes()) spots.push_back(node.position);
    for (const auto& e : roads.edges())
        spots.push_back((roads.nodes()[e.a].position + roads.nodes()[e.b].position) * 0.5f);
    for (Vec2 spot : spots) {
        GameObject* g = scene.createObject("Gate");
        g->transform().localPosition = {spot.x, 9214.5f, spot.y};
        auto* c = g->addComponent<Collider>();
        c->isTrigger = true;
        c->size = {8, 3, 8};
        c->center = {0, 1.5f, 0};
        g->addComponent<Counter>();
        gates.push_back(g);
    }
    const auto& solids = city::layout();
    std::mt19937 rng(1234u + unsigned(GetParam()));
    // Entries seen geometrically, counted two ways: `fewest` only clear-cut ones (well inside after well
    // outside), `most` every plausible one (touching after clear by a hair). A trigger that fires once per
    // entry lies between the two; one that fires on every flicker of a contact does not.
    std::vector<int> fewest(gates.size(), 0), most(gates.size(), 0);
    std::vector<int> strictState(gates.size(), 0), looseState(gates.size(), 0);  // -1 out, 1 in, 0 unsure
    double upsideDown = 0, worstUpsideDown = 0;
    double nextChange = 0;
    const int frames = 150 * 60;
    for (int i = 0; i < frames; ++i) {
        if (Time::time() >= nextChange) {
            std::uniform_real_distribution<float> u(0, 1);
            std::vector<Key> keys;
            float roll = u(rng);
            if (roll < 0.65f)
                keys.push_back(Key::Up);
            else if (roll < 0.85f)
                keys.push_back(Key::Down);
            else if (roll < 0.92f)
                keys.push_back(Key::Space);
            float steer = u(rng);
            if (steer < 0.15f) keys.push_back(Key::Left);
            if (steer > 0.85f) keys.push_back(Key::Right);
            r.hold({});
            for (Key k : keys) Input::setKey(k, true);
            if (u(rng) < 0.1f) Input::pressKey(Key::R);  // back to the street now and then
            nextChange = Time::time() + 0.3 + 1.7 * u(rng);
        }
        r.engine.runFrames(1);

        Vec3 p = r.position();
        ASSERT_GT(p.y, city::kStreetHeight - 0.15f) << "below the street at frame " << i;
        ASSERT_LT(p.y, city::kStreetHeight + 3.f) << "flying at frame " << i;
        upsideDown = r.state.bike->transform().up().y < 0 ? upsideDown + 1.0 / 60 : 0;
        worstUpsideDown = std::max(worstUpsideDown, upsideDown);
        for (const auto* list : {&solids.buildings, &solids.props})
            for (const city::Box& b : *list) {
                Vec3 d = glm::abs(p - b.center) - b.size * 0.5f;
                ASSERT_FALSE(d.x < -0.25f && d.z < -0.25f && p.y < b.center.y + b.size.y * 0.5f)
                    << "inside a building at (" << p.x << ", " << p.z << "), frame " << i;
            }
        for (size_t g = 0; g < gates.size(); ++g) {
            Vec3 gp = gates[g]->transform().localPosition;
            if (std::abs(gp.x - p.x) > 12 || std::abs(gp.z - p.z) > 12) {  // far away: clearly out
                strictState[g] = looseState[g] = -1;
                continue;
            }
            auto count = [&](int& state, int& tally, float in, float out) {
                int now = overlaps(*r.state.bike, *gates[g], in)     ? 1
                          : !overlaps(*r.state.bike, *gates[g], out) ? -1
                                                                     : 0;
                if (now == 1 && state != 1) ++tally;
                if (now != 0) state = now;
            };
            count(strictState[g], fewest[g], -0.03f, 0.1f);
            count(looseState[g], most[g], 0.01f, 0.04f);
        }
    }
    EXPECT_LT(worstUpsideDown, 3.0);
    int total = 0, unsure = 0;
    for (size_t g = 0; g < gates.size(); ++g) {
        int fired = gates[g]->getComponent<Counter>()->entries;
        EXPECT_GE(fired, fewest[g]) << "gate " << g << " missed an entry";
        EXPECT_LE(fired, most[g]) << "gate " << g << " fired more than once for one entry";
        total += fired;
        unsure += most[g] - fewest[g];
    }
    std::printf("random ride %d: %d gate entries (%d borderline)\n", GetParam(), total, unsure);
    EXPECT_GT(total, 5) << "the ride hardly passed a gate: the check proved little";
}

INSTANTIATE_TEST_SUITE_P(TenMinutes, RandomRide, ::testing::Range(0, 4));

}  // namespace
