// The motorbike kit on the real city: rider input from every source, the handling promises of Handling.h row
// by row, top speed, brake then reverse, lean, the frozen and neutral states, walls, and a long random ride.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/Input.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/bike/Handling.h"
#include "platform/bike/RiderInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/city/CityLayout.h"
#include "support/CityRide.h"

using namespace platform;
namespace city = scenes::city;

namespace {

// Each row feeds keys, pad and touch together into one combineRiderInput call, so the table fixes
// how sources merge axis by axis. In the last row the Right key wins steering with 1 over the
// stick's -0.5, while the throttle still comes from the trigger at 0.7.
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
    // Same stick and trigger values as the connected pad, so only the flag can explain why this
    // row expects zeros.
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
    // Reset is taken from the keys that went down this frame. R is not in the held set here, so
    // one press must be enough.
    InputState keys;
    keys.downThisFrame = {Key::R};
    EXPECT_TRUE(combineRiderInput(keys, {}, {}).reset);
}

// The bike alone in the city, on the long east-west street at z = 50.31, facing east.
struct Ride {
    // The build callback captures this object by reference, so a Ride has to stay where it was
    // constructed and is not meant to be copied or moved.
    Engine engine;
    ride::RideState state;
    MotorbikeController* bike = nullptr;

    scenes::gameplay::ChaseCamera* camera = nullptr;

    explicit Ride(city::BikePose start = {-300, 9214.5f, 47.8f, 90}) {
        engine.setBuildList({[&](Scene& s) {
            ride::buildRide(s, state, start, {}, false);
            camera = ride::addChaseCamera(s, state.bike);
        }});
        engine.loadFirstScene(0);
        // Read only after loadFirstScene, because the build callback is what fills state.bike.
        bike = state.bike->getComponent<MotorbikeController>();
    }
    Vec3 position() const { return state.bike->transform().position(); }
    float yaw() const { return state.bike->transform().eulerAngles().y; }
    // Replaces the whole set of riding keys: the five are released first, then the given ones
    // pressed. Input is shared by the whole process, so this also clears what an earlier ride left
    // down. A key outside the five stays as it is.
    void hold(std::initializer_list<Key> keys) {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space}) Input::setKey(k, false);
        for (Key k : keys) Input::setKey(k, true);
    }
};

// The shortest turn in degrees, positive to the right. From 350 to 10: 10 - 350 + 540 = 200, less
// 180 gives 20. A real turn of 190 reads as -170, so longer turns must be summed in small steps.
float signedTurn(float from, float to) {
    return std::fmod(to - from + 540.f, 360.f) - 180.f;
}

// Whether any part of the bike's plan-view footprint is off the asphalt.
bool offTheRoad(const GameObject& bike, const RoadGraph& roads) {
    const Transform& t = bike.transform();
    const Collider* c = bike.getComponent<Collider>();
    // The four corners of the collider stand for the footprint. They go through the bike's
    // transform, so its yaw moves them too.
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f}) {
            Vec3 p = t.transformPoint(c->center + Vec3(c->size.x * sx, 0, c->size.z * sz));
            if (!roads.onRoad({p.x, p.z})) return true;
        }
    return false;
}

bool insideASolid(Vec3 p, float margin) {
    const auto& c = city::layout();
    for (const auto* list : {&c.buildings, &c.props})
        for (const city::Box& b : *list) {
            Vec3 d = glm::abs(p - b.center) - b.size * 0.5f;
            if (d.x < margin && d.z < margin) return true;
        }
    return false;
}

// A rider on the keyboard: the throttle key held or let go each frame to keep a speed, a steer key or none.
struct Rider {
    Ride& r;
    float kmh = 0;
    int steer = 0;  // -1 left, 1 right
    // One frame of an on-off throttle: the key is down only while the speed is below kmh, so the
    // speed hovers around it. The rider never brakes, so a lower kmh is reached by coasting. Keys
    // are rebuilt from nothing each frame, which lets a change of steer take effect at once.
    void frame() {
        bool up = r.bike->speed < kmh;
        r.hold({});
        if (up) Input::setKey(Key::Up, true);
        if (steer) Input::setKey(steer > 0 ? Key::Right : Key::Left, true);
        r.engine.runFrames(1);
    }
    // Rides straight up to the target, then half a second more so the speed evens out. Running out
    // of maxSeconds is not reported here, so a caller that depends on the speed has to check it.
    void settleAt(float target, double maxSeconds = 12) {
        kmh = target;
        steer = 0;
        for (int i = 0; i < maxSeconds * 60 && r.bike->speed < target - 0.5f; ++i) frame();
        for (int i = 0; i < 30; ++i) frame();  // steady
    }
};

// The open strip between the west street and the boundary wall: 780 m long, 35 m wide, nothing in it.
constexpr city::BikePose kWestStrip = {-375, 9214.5f, -360, 0};

// A short steer, then a second of riding straight so that any turn still running out is counted.
// Multiplying by side makes a turn the right way positive for both directions, so one pair of
// limits serves both.
void rideTap(const handling::Target& t) {
    // The extra 0.1 keeps the last speed in the loop despite float rounding.
    for (float kmh = t.fromKmh; kmh <= t.toKmh + 0.1f; kmh += 10)
        for (int side : {-1, 1}) {
            Ride r(kWestStrip);
            Rider rider{r};
            rider.settleAt(kmh);
            float yaw0 = r.yaw();
            rider.steer = side;
            // Adding 0.5 rounds to the nearest frame. A product that lands just under 12 would
            // otherwise be cut to 11, a large share of a short tap.
            for (int i = 0; i < int(t.seconds * 60 + 0.5f); ++i) rider.frame();
            rider.steer = 0;
            for (int i = 0; i < 60; ++i) rider.frame();
            float turned = side * signedTurn(yaw0, r.yaw());
            EXPECT_GE(turned, t.minDegrees) << t.what << " at " << kmh << " km/h, side " << side;
            EXPECT_LE(turned, t.maxDegrees) << t.what << " at " << kmh << " km/h, side " << side;
        }
}

// Holds the steer key for the row's full time at steps of 5 km/h. Turning is added up frame by
// frame, because a long hold may pass 180 degrees, where a single start-to-end difference would
// change sign.
void rideHold(const handling::Target& t) {
    for (float kmh = t.fromKmh; kmh <= t.toKmh + 0.1f; kmh += 5) {
        Ride r(kWestStrip);
        Rider rider{r};
        rider.settleAt(kmh);
        float yaw = r.yaw(), turned = 0;
        rider.steer = 1;
        for (int i = 0; i < int(t.seconds * 60); ++i) {
            rider.frame();
            turned += signedTurn(yaw, r.yaw());
            yaw = r.yaw();
        }
        EXPECT_GE(turned, t.minDegrees) << t.what << " at " << kmh << " km/h";
        // Without this check a bike that slowed down in the bend could reach the required angle at
        // an easier speed.
        EXPECT_NEAR(r.bike->speed, kmh, 4.f) << "the rider held the speed";
    }
}

// A right or left turn from the right-hand lane into the crossing street at the junction (-242.38, 50.31),
// two ordinary streets. The rider tries turn-in points from late to early and needs one that keeps the whole
// bike on the asphalt from the approach to 25 m down the new street.
void rideCorner(const handling::Target& t) {
    const RoadGraph& roads = *city::layout().roads;
    const Vec2 junction(-242.38f, 50.31f);
    // The row's top speed and 60 percent of it: a row with toKmh 40 is ridden at 24 and 40.
    for (float kmh : {t.toKmh * 0.6f, t.toKmh})
        for (int side : {1, -1}) {
            const float lane = 2.5f;
            bool clean = false;
            float usedAt = 0;
            // Up to 14 tries, from 0 to 26 m before the junction's centre. The loop ends at the
            // first clean one, so usedAt is the latest turn-in that worked.
            for (float before = 0; before <= 26 && !clean; before += 2) {
                // A fresh ride for every try: a bike that left the road last time may rest against a wall.
                Ride r({junction.x + lane, 9214.5f, junction.y - 70, 0});
                Rider rider{r};
                rider.settleAt(kmh, 6);
                for (int i = 0; i < 20 * 60 && r.position().z < junction.y - before; ++i) rider.frame();
                // A fatal assertion returns from this helper only, so the remaining speeds and
                // sides of this row are skipped but the calling test goes on to the next row.
                ASSERT_GE(r.position().z, junction.y - before) << "never reached the turn-in point";
                bool off = false;
                float start = r.yaw();
                rider.steer = side;
                for (int i = 0; i < 6 * 60 && !off; ++i) {
                    // The key is let go four degrees short of a right angle, leaving room for the
                    // turn to finish by itself. It is not pressed again in this try.
                    if (side * signedTurn(start, r.yaw()) >= 86) rider.steer = 0;
                    rider.frame();
                    off = offTheRoad(*r.state.bike, roads);
                    Vec3 p = r.position();
                    if (rider.steer == 0 && std::abs(p.x - junction.x) > 25) break;
                }
                float heading = side * signedTurn(start, r.yaw());
                // Staying on the asphalt is not enough: the bike must also be 25 m down the
                // crossing street and within 15 degrees of its direction. The signed heading
                // rejects a turn to the wrong side, which the distance alone would not.
                clean = !off && std::abs(r.position().x - junction.x) > 25 && std::abs(heading - 90) < 15;
                usedAt = before;
            }
            EXPECT_TRUE(clean) << t.what << ": " << (side > 0 ? "right" : "left") << " turn at " << kmh
                               << " km/h, no turn-in point kept it on the road";
            std::printf("%s turn at %.0f km/h: turned in %.0f m before the junction's centre\n",
                        side > 0 ? "right" : "left", kmh, usedAt);
        }
}

// Nose against the first building north of the long street, then steer and throttle together.
void ridePivot(const handling::Target& t) {
    const city::Box* wall = ride::firstBuildingNorthOfTheLongStreet();
    ASSERT_NE(wall, nullptr);
    // The side of the building that faces the street: its centre z less half its depth. The bike
    // starts 6 m south of it, facing north.
    float face = wall->center.z - wall->size.z * 0.5f;
    for (int side : {-1, 1}) {
        Ride r({wall->center.x, 9214.5f, face - 6, 0});
        Rider rider{r};
        // A gentle approach, so the nose comes to rest against the wall before the pivot is
        // measured. The assertion below makes sure it has stopped.
        rider.kmh = 8;
        for (int i = 0; i < 3 * 60; ++i) rider.frame();
        ASSERT_LT(std::abs(r.bike->speed), 1.f) << "against the wall";
        float yaw0 = r.yaw();
        // Far above what the bike can reach, so the comparison in Rider::frame keeps the throttle
        // down in every frame.
        rider.kmh = 200;  // throttle held
        rider.steer = side;
        float minSpeed = 0;
        int frames = 0;
        float xAtWall = r.position().x;
        for (; frames < int(t.seconds * 60); ++frames) {
            rider.frame();
            // Starts from 0 and keeps the most negative forward speed, so any rolling back during
            // the pivot shows even if the bike ends up going forward.
            minSpeed = std::min(minSpeed, r.bike->forwardSpeed());
        }
        float turned = side * signedTurn(yaw0, r.yaw());
        EXPECT_GE(turned, t.minDegrees) << t.what << ", side " << side;
        EXPECT_LE(turned, t.maxDegrees) << t.what << ", side " << side;
        EXPECT_GT(minSpeed, -0.2f) << "pivoted without rolling back";
        // Throttle stays on while the steering is released: the pivot has to leave the bike
        // pointing where it can ride away, to the side it steered, without its position entering
        // the wall.
        rider.steer = 0;
        for (int i = 0; i < 60; ++i) rider.frame();
        EXPECT_GT(side * (r.position().x - xAtWall), 2.f) << "rides off along the wall";
        EXPECT_LT(r.position().z, face - 0.3f);
    }
}

// The row is read downwards here: the ride starts at toKmh and is timed until it falls to fromKmh.
// Both ends are limited, so a row of 3 s accepts 1.8 to 3 s.
void rideCoast(const handling::Target& t) {
    Ride r(kWestStrip);
    Rider rider{r};
    rider.settleAt(t.toKmh);
    // The last settling frame may have left the throttle down, so it is released before the clock
    // starts. The 20 s cap ends the loop for a bike that does not slow down.
    r.hold({});
    double seconds = 0;
    while (r.bike->speed > t.fromKmh && seconds < 20) {
        r.engine.runFrames(1);
        seconds += 1.0 / 60;
    }
    std::printf("coasting from %.0f to %.0f km/h: %.2f s\n", t.toKmh, t.fromKmh, seconds);
    EXPECT_LE(seconds, t.seconds) << t.what;
    EXPECT_GE(seconds, t.seconds * 0.6) << "engine braking, not a brake";
}

void rideRecover(const handling::Target& /*the recovery has its own cases*/) {
    struct Case {
        const char* where;
        city::BikePose pose;
    };
    const Case cases[] = {
        {"in the park at an angle", {-5, 9214.5f, 95, 37}},
        {"mid-street facing nearly backwards", {-200, 9214.5f, 48.5f, 255}},
        {"mid-street in the wrong lane, heading across", {-200, 9214.5f, 52.f, 10}},
        {"in a junction facing the crossing street", {-242.38f, 9214.5f, 50.31f, 5}},
        {"on the pavement beside a building", {-260, 9214.5f, 57.5f, 300}},
        {"on an avenue, turned half round", {190, 9214.5f, 0, 200}},
    };
    const RoadGraph& roads = *city::layout().roads;
    for (const Case& c : cases) {
        Ride r(c.pose);
        r.engine.runFrames(2);
        // The heading before the reset is the reference: recovery should choose a nearby lane that
        // agrees with where the rider was facing.
        Vec3 before = r.state.bike->transform().forward();
        Input::pressKey(Key::R);
        r.engine.runFrames(2);
        Vec3 p = r.position();
        Vec3 f = r.state.bike->transform().forward();
        Vec2 heading = glm::normalize(Vec2(f.x, f.z)), was = glm::normalize(Vec2(before.x, before.z));
        // On a lane centreline and facing along it.
        bool onLane = false;
        // Below any possible dot product, so if no lane lies within 6 m of the starting pose the
        // alignment check passes and the other checks decide.
        float bestAlignment = -2;
        float nearest = 1e9f;
        for (const auto& lane : roads.lanes()) {
            Vec2 ab = lane.to - lane.from, d = glm::normalize(ab);
            // Nearest point on the lane: the projection is clamped so that it cannot run past
            // either end. For a lane from (0, 0) to (100, 0) and a point at (30, 4), s is 0.3 and
            // the distance 4.
            float s = std::clamp(glm::dot(Vec2(p.x, p.z) - lane.from, ab) / glm::dot(ab, ab), 0.f, 1.f);
            float dist = glm::length(lane.from + ab * s - Vec2(p.x, p.z));
            // A dot product of 0.999 allows about 2.6 degrees between the bike and the lane's
            // direction of travel, so facing the wrong way along the lane fails.
            if (dist < 0.3f && glm::dot(d, heading) > 0.999f) onLane = true;
            // Measured from the starting pose, not from where the bike was put, to find which
            // lanes the recovery had to choose from.
            Vec2 q(c.pose.x, c.pose.z);
            float s0 = std::clamp(glm::dot(q - lane.from, ab) / glm::dot(ab, ab), 0.f, 1.f);
            float d0 = glm::length(lane.from + ab * s0 - q);
            nearest = std::min(nearest, d0);
            if (d0 < 6) bestAlignment = std::max(bestAlignment, glm::dot(d, was));
        }
        EXPECT_TRUE(onLane) << c.where;
        EXPECT_GE(glm::dot(heading, was), bestAlignment - 1e-3f)
            << c.where << ": a lane close by runs closer to the heading";
        // Slightly below zero, so a bike that stood square across the street may turn a little
        // over 90 degrees, up to about 96, but not be sent back.
        EXPECT_GT(glm::dot(heading, was), -0.1f) << c.where << ": turned round";
        EXPECT_LT(glm::length(Vec2(p.x, p.z) - Vec2(c.pose.x, c.pose.z)), nearest + 8.f) << c.where;
        EXPECT_FALSE(insideASolid(p, 1.1f)) << c.where << ": put inside a building";
        EXPECT_NEAR(r.bike->speed, 0, 0.5f) << c.where;
        EXPECT_NEAR(p.y, 9214.5f, 0.1f) << c.where;
        // Proves the spot is usable: a bike wedged against something would not get past 20 km/h in
        // a second and a half.
        r.hold({Key::Up});
        r.engine.runFor(1.5);
        EXPECT_GT(r.bike->speed, 20.f) << c.where << ": rides off from there";
    }
}

TEST(Handling, KeepsEveryPromiseToTheRider) {
    for (const handling::Target& t : handling::kHandlingTargets) {
        SCOPED_TRACE(t.what);
        // A new kind of target needs its own case here. There is no default, so a row without one
        // would run no checks.
        switch (t.kind) {
            case handling::Target::Tap:
                rideTap(t);
                break;
            case handling::Target::Hold:
                rideHold(t);
                break;
            case handling::Target::Corner:
                rideCorner(t);
                break;
            case handling::Target::Pivot:
                ridePivot(t);
                break;
            case handling::Target::Coast:
                rideCoast(t);
                break;
            case handling::Target::Recover:
                rideRecover(t);
                break;
        }
    }
}

TEST(Motorbike, ReachesAboutAHundredKilometresAnHourAndNoMore) {
    Ride r;
    r.hold({Key::Up});
    r.engine.runFor(4);
    EXPECT_GT(r.bike->speed, 60.f);  // brisk off the line
    r.engine.runFor(16);
    EXPECT_GT(r.bike->speed, 95.f);
    EXPECT_LT(r.bike->speed, 101.f);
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
    // Four seconds with the same key held, so one loop covers braking, the stop and reversing.
    // Speed may not rise until the first frame at or under 0.5; after that only the final reverse
    // speed is checked.
    for (int i = 0; i < 240; ++i) {
        r.engine.runFrames(1);
        if (stoppedAt < 0) {
            EXPECT_LE(r.bike->speed, last + 1e-3f);
            last = r.bike->speed;
            if (r.bike->speed <= 0.5f) stoppedAt = i / 60.0;
        }
    }
    // Starts at -1, so this fails when the bike did not stop at all. Otherwise the limits on the
    // reverse speed would be judged on a bike still rolling.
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
        // Yaw change over half a second as radians per second; forward speed divided by it is the
        // radius. At 30 degrees turned the rate is about 1.05, so a speed of 5 gives a radius near
        // 4.8.
        float rate = turned / 0.5f * 3.14159f / 180.f;
        // The floor avoids dividing by zero. A bike that does not turn, or turns left, gets a huge
        // radius and fails the upper limit.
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
    // Control off must silence both inputs. Neutral must cut only the drive: the throttle input is
    // expected to be 0 while the steering still reads -1 for Left.
    for (Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        Ride r;
        r.bike->controlEnabled = c.controlEnabled;
        r.bike->neutral = c.neutral;
        r.hold({Key::Up, Key::Left});
        r.engine.runFor(2);
        // Must match the default start pose of Ride.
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
    const city::Box* target = ride::firstBuildingNorthOfTheLongStreet();
    ASSERT_NE(target, nullptr);
    float face = target->center.z - target->size.z * 0.5f;
    Ride r({target->center.x, 9214.5f, face - 25, 0});
    r.hold({Key::Up});
    r.engine.runFor(6);
    // Two limits on the bike's origin: the first shows that it did not enter the wall, the second
    // that it really reached it and did not stop short.
    EXPECT_LT(r.position().z, face - 0.5f);
    EXPECT_GT(r.position().z, face - 2.5f);
    EXPECT_LT(std::abs(r.bike->speed), 3.f);
}

// Overlap of the bike's box (yawed) with an axis-aligned trigger box, in plan view, grown by `grow`.
bool overlaps(const GameObject& bike, const GameObject& trigger, float grow) {
    const Collider* bc = bike.getComponent<Collider>();
    const Collider* tc = trigger.getComponent<Collider>();
    Vec3 bp = bike.transform().transformPoint(bc->center);
    Vec3 tp = trigger.transform().transformPoint(tc->center);
    Vec3 f = bike.transform().forward(), rt = bike.transform().right();
    // Separating axis test: two boxes are apart exactly when their shadows are apart on one of
    // their side directions. The first two axes belong to the trigger, which must not be rotated,
    // then come the bike's forward and right.
    Vec2 axes[4] = {{1, 0}, {0, 1}, glm::normalize(Vec2(f.x, f.z)), glm::normalize(Vec2(rt.x, rt.z))};
    // A negative grow shrinks the bike, which asks for a clear overlap instead of a bare touch.
    Vec2 bh(bc->size.x * 0.5f + grow, bc->size.z * 0.5f + grow);  // right, forward half sizes
    Vec2 th(tc->size.x * 0.5f, tc->size.z * 0.5f);
    Vec2 d(bp.x - tp.x, bp.z - tp.z);
    for (Vec2 a : axes) {
        // Half the length of each box's shadow on this axis. With the bike straight, 0.8 wide and
        // no grow, and a trigger 8 wide, they are apart on x once the centres are more than 0.4 +
        // 4 = 4.4 away.
        float rb = bh.x * std::abs(glm::dot(axes[3], a)) + bh.y * std::abs(glm::dot(axes[2], a));
        float rtg = th.x * std::abs(a.x) + th.y * std::abs(a.y);
        if (std::abs(glm::dot(d, a)) > rb + rtg) return false;
    }
    return true;
}

struct Counter : Component {
    int entries = 0;
    // Adds 1 for a collider tagged Player and 0 for others, so only the bike's entries are
    // compared with the geometry.
    void onTriggerEnter(Collider& c) override { entries += c.tag() == "Player"; }
};

class RandomRide : public ::testing::TestWithParam<int> {};

// Four rides of 150 s with different seeds: ten minutes of a rider mashing keys, the chase camera watching.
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
        // Raised by half its height so that the gate's base sits at the object's own position,
        // level with the street.
        c->center = {0, 1.5f, 0};
        g->addComponent<Counter>();
        gates.push_back(g);
    }
    const auto& solids = city::layout();
    // The parameter shifts the seed, so each ride is repeatable by itself. Adding, removing or
    // reordering a draw below changes the whole ride that follows.
    std::mt19937 rng(1234u + unsigned(GetParam()));
    // Entries seen geometrically, counted two ways: `fewest` only clear-cut ones (well inside after well
    // outside), `most` every plausible one (touching after clear by a hair). A trigger that fires once per
    // entry lies between the two; one that fires on every flicker of a contact does not.
    std::vector<int> fewest(gates.size(), 0), most(gates.size(), 0);
    std::vector<int> strictState(gates.size(), 0), looseState(gates.size(), 0);  // -1 out, 1 in, 0 unsure
    ride::CameraWatch watch;
    double upsideDown = 0, worstUpsideDown = 0;
    double nextChange = 0;
    const int frames = 150 * 60;
    for (int i = 0; i < frames; ++i) {
        if (Time::time() >= nextChange) {
            std::uniform_real_distribution<float> u(0, 1);
            std::vector<Key> keys;
            // One draw picks the drive key: 65 percent throttle, 20 percent brake or reverse, 7
            // percent hand brake, and nothing in the remaining 8.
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
            // Each choice of keys lasts between 0.3 and 2 seconds.
            nextChange = Time::time() + 0.3 + 1.7 * u(rng);
        }
        r.engine.runFrames(1);
        watch.check(r.camera->gameObject(), "at frame " + std::to_string(i), r.camera);

        Vec3 p = r.position();
        ASSERT_GT(p.y, city::kStreetHeight - 0.15f) << "below the street at frame " << i;
        ASSERT_LT(p.y, city::kStreetHeight + 3.f) << "flying at frame " << i;
        // Seconds upside down without a break; one upright frame resets it. The worst stretch is
        // judged at the end, so a short tumble is tolerated.
        upsideDown = r.state.bike->transform().up().y < 0 ? upsideDown + 1.0 / 60 : 0;
        worstUpsideDown = std::max(worstUpsideDown, upsideDown);
        for (const auto* list : {&solids.buildings, &solids.props})
            for (const city::Box& b : *list) {
                Vec3 d = glm::abs(p - b.center) - b.size * 0.5f;
                // Fails only when the bike's origin is over 0.25 m deep on both axes and below the
                // box's top, so pressing against a wall or being above it is allowed.
                ASSERT_FALSE(d.x < -0.25f && d.z < -0.25f && p.y < b.center.y + b.size.y * 0.5f)
                    << "inside a building at (" << p.x << ", " << p.z << "), frame " << i;
            }
        for (size_t g = 0; g < gates.size(); ++g) {
            Vec3 gp = gates[g]->transform().localPosition;
            // A gate reaches 4 m from its centre, so at 12 m the bike cannot touch it. This skips
            // the costly test but must still set the state to out, or the next entry would not
            // count.
            if (std::abs(gp.x - p.x) > 12 || std::abs(gp.z - p.z) > 12) {  // far away: clearly out
                strictState[g] = looseState[g] = -1;
                continue;
            }
            // Counts a change to inside, with a band between in and out where the earlier state is
            // kept. The state begins as unsure, so a gate the bike already stands in counts as an
            // entry.
            auto count = [&](int& state, int& tally, float in, float out) {
                int now = overlaps(*r.state.bike, *gates[g], in)     ? 1
                          : !overlaps(*r.state.bike, *gates[g], out) ? -1
                                                                     : 0;
                if (now == 1 && state != 1) ++tally;
                if (now != 0) state = now;
            };
            // Take a head-on gap going 0.2, 0.05, -0.05, 0.05, -0.05 m. The strict count stays
            // inside at 0.05, as that is not 0.1 clear, and gives 1. The loose one calls 0.05 out
            // and gives 2. The trigger may then report 1 or 2.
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
    std::printf("random ride %d: %d gate entries (%d borderline), camera pulled in on %ld of %ld frames\n",
                GetParam(), total, unsure, watch.pulledIn, watch.frames);
    EXPECT_EQ(watch.firstFault, "") << "the chase camera entered the city";
    // The last checks guard the test itself: a ride that met no wall or crossed hardly any gates
    // would pass everything above without having tried it.
    EXPECT_GT(watch.pulledIn, 0) << "the camera never met a wall: the check proved little";
    EXPECT_GT(total, 5) << "the ride hardly passed a gate: the check proved little";
}

// The end of the range is excluded, so the parameters are 0 to 3 and the seeds 1234 to 1237.
INSTANTIATE_TEST_SUITE_P(TenMinutes, RandomRide, ::testing::Range(0, 4));

}  // namespace
