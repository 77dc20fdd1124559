// The autopilot rides every mission headless with real physics: from the start pose through each stop in
// order, with a frozen 5 s cut-scene at every stop, and must finish well inside the mission's countdown; the
// chase camera follows it and never enters the city.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/AutopilotSwitch.h"
#include "app/ScriptDriver.h"
#include "scenes/city/CityLayout.h"
#include "support/CityRide.h"

using namespace platform;

namespace {

class MissionRide : public ::testing::TestWithParam<int> {};

TEST_P(MissionRide, ReachesEveryStopWithinFourFifthsOfTheCountdown) {
    const auto& mission = scenes::city::missionStops()[GetParam()];
    Engine engine;
    ride::RideState state;
    scenes::gameplay::ChaseCamera* camera = nullptr;
    engine.setBuildList({[&](Scene& s) {
        ride::buildRide(s, state, mission.start, mission.tasks);
        camera = ride::addChaseCamera(s, state.bike);
    }});
    engine.loadFirstScene(0);
    state.startedAt = Time::time();

    bool trace = std::getenv("RIDE_TRACE") != nullptr;  // RIDE_TRACE=1: the ride twice a second, for tuning
    long frame = 0;
    ride::CameraWatch watch;
    bool done = engine.runUntil(
        [&] {
            watch.check(camera->gameObject(), "at t=" + std::to_string(Time::time()), camera);
            if (trace && ++frame % 30 == 0) {
                auto* c = state.bike->getComponent<MotorbikeController>();
                Vec3 p = state.bike->transform().position();
                std::printf("t=%.1f pos=(%.1f, %.2f, %.1f) yaw=%.0f v=%.1f steer=%.2f thr=%.2f brk=%.2f\n",
                            Time::time(), p.x, p.y, p.z, state.bike->transform().eulerAngles().y,
                            c->forwardSpeed(), c->rider.steer, c->rider.throttle, c->rider.brake);
            }
            return state.finished;
        },
        mission.countdown * 1.5);
    double used = (state.finished ? Time::time() : Time::time()) - state.startedAt;

    auto* pilot = state.bike->getComponent<Autopilot>();
    std::string legs;
    double previous = state.startedAt;
    for (double t : state.reachedAt) {
        legs += " " + std::to_string(int(t - previous));
        previous = t;
    }
    std::printf("| mission | countdown s | used s | share | stops reached | unsticks | leg seconds\n");
    std::printf("| %7d | %11.0f | %6.1f | %4.0f%% | %6d of %d | %8d |%s\n", mission.level, mission.countdown,
                used, 100.0 * used / mission.countdown, int(state.reachedAt.size()),
                int(mission.tasks.size()), pilot->unsticks(), legs.c_str());
    EXPECT_EQ(watch.firstFault, "") << "the chase camera entered the city";
    ASSERT_TRUE(done) << "stuck before stop " << state.reachedAt.size();
    EXPECT_EQ(state.entries, int(mission.tasks.size())) << "every stop entered exactly once";
    EXPECT_LE(used, 0.8 * mission.countdown);
}

INSTANTIATE_TEST_SUITE_P(AllMissions, MissionRide, ::testing::Range(0, 15));

struct Arrivals : Component {
    int entries = 0;
    void onTriggerEnter(Collider& c) override { entries += c.tag() == "Player"; }
};

// A destination as the missions make one: a trigger box tagged "Destination".
GameObject* destination(Scene& s, const std::string& name, Vec2 at, bool active) {
    GameObject* d = s.createObject(name);
    d->tag = "Destination";
    d->transform().localPosition = {at.x, scenes::city::kStreetHeight, at.y};
    auto* c = d->addComponent<Collider>();
    c->isTrigger = true;
    c->center = {0, 1.5f, 0};
    c->size = {4, 3, 4};
    d->addComponent<Arrivals>();
    d->setActive(active);
    return d;
}

struct Pilot {
    Engine engine;
    ride::RideState state;
    std::vector<GameObject*> targets;
    Autopilot* pilot = nullptr;
    MotorbikeController* bike = nullptr;

    Pilot(scenes::city::BikePose start, std::vector<Vec2> goals, std::function<void(Scene&)> extra = {}) {
        engine.setBuildList({[&](Scene& s) {
            ride::buildRide(s, state, start, {});
            for (size_t i = 0; i < goals.size(); ++i)
                targets.push_back(destination(s, "Goal" + std::to_string(i), goals[i], i == 0));
            if (extra) extra(s);
        }});
        engine.loadFirstScene(0);
        pilot = state.bike->getComponent<Autopilot>();
        bike = state.bike->getComponent<MotorbikeController>();
    }
    Vec3 position() const { return state.bike->transform().position(); }
    int arrivals(int i) const { return targets[i]->getComponent<Arrivals>()->entries; }
};

TEST(Autopilot, StopsInsideItsTargetAndStaysThere) {
    // Mission 1's pick-up, from its start: two turns and a stop on a side street.
    Pilot p({180, 9214.709f, -217, 0}, {{54.926f, -199.273f}});
    ASSERT_TRUE(p.engine.runUntil([&] { return p.arrivals(0) > 0; }, 90));
    p.engine.runFor(4);
    Vec3 at = p.position();
    EXPECT_LT(glm::length(Vec2(at.x, at.z) - Vec2(54.926f, -199.273f)), 2.f) << "came to rest inside the box";
    EXPECT_NEAR(p.bike->speed, 0, 1.f);
    EXPECT_EQ(p.arrivals(0), 1);
    // No destination left: it holds still.
    p.targets[0]->setActive(false);
    p.engine.runFor(2);
    EXPECT_LT(glm::length(p.position() - at), 0.5f);
    EXPECT_FALSE(p.pilot->hasTarget());
}

TEST(Autopilot, PlansAgainWhenTheDestinationChanges) {
    Pilot p({-300, 9214.5f, 47.8f, 90}, {{250, 50.31f}, {-242.38f, 200}});
    p.engine.runFor(5);
    int plans = p.pilot->replans();
    EXPECT_GT(p.position().x, -260.f) << "heading east for the first goal";
    p.targets[0]->setActive(false);
    p.targets[1]->setActive(true);
    ASSERT_TRUE(p.engine.runUntil([&] { return p.arrivals(1) > 0; }, 60));
    EXPECT_GT(p.pilot->replans(), plans);
    EXPECT_EQ(p.arrivals(0), 0);
}

TEST(Autopilot, SteersRoundAPropParkedInItsLaneWithoutStopping) {
    // A crate in the eastbound lane of the long street, 40 m ahead.
    Pilot p({-300, 9214.5f, 47.8f, 90}, {{-200, 47.8f}}, [](Scene& s) {
        GameObject* crate = s.createObject("Crate");
        crate->transform().localPosition = {-260, scenes::city::kStreetHeight + 1, 47.8f};
        crate->addComponent<Collider>()->size = {1.5f, 2, 1.5f};
    });
    float slowest = 1e9f, closest = 1e9f;
    bool arrived = p.engine.runUntil(
        [&] {
            Vec3 at = p.position();
            if (Time::time() > 2 && at.x < -250) slowest = std::min(slowest, p.bike->forwardSpeed());
            closest = std::min(closest, glm::length(Vec2(at.x + 260, at.z - 47.8f)));
            return p.arrivals(0) > 0;
        },
        30);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(p.pilot->unsticks(), 0) << "steered round, did not back out";
    EXPECT_GT(slowest, 4.f) << "kept going past the crate";
    EXPECT_GT(closest, 1.1f) << "went round it, not through it";
}

TEST(Autopilot, BacksOutAfterFiveSecondsStuckAndTriesAgain) {
    // A crate across the whole street ahead: the bike runs into it and cannot pass.
    Pilot p({-300, 9214.5f, 47.8f, 90}, {{-250, 47.8f}}, [](Scene& s) {
        GameObject* crate = s.createObject("Crate");
        crate->transform().localPosition = {-280, scenes::city::kStreetHeight + 1, 50.31f};
        crate->addComponent<Collider>()->size = {1, 2, 10};
    });
    double stuckSince = -1, reversedAt = -1;
    p.engine.runUntil(
        [&] {
            float v = p.bike->forwardSpeed();
            if (stuckSince < 0 && Time::time() > 1 && std::abs(v) < 0.8f) stuckSince = Time::time();
            if (stuckSince >= 0 && reversedAt < 0 && v < -0.5f) reversedAt = Time::time();
            return reversedAt >= 0;
        },
        20);
    ASSERT_GE(stuckSince, 0) << "never reached the crate";
    ASSERT_GE(reversedAt, 0) << "never backed out";
    EXPECT_NEAR(reversedAt - stuckSince, 5.0, 0.4);
    EXPECT_EQ(p.pilot->unsticks(), 1);
    p.engine.runFor(3);
    EXPECT_GT(p.bike->rider.throttle, 0.f) << "tries again";
}

TEST(Autopilot, TheSwitchEngagesEveryBikeNowAndAfterSceneLoads) {
    Engine engine;
    ride::RideState state;
    engine.setBuildList({[&](Scene& s) {
                             ride::buildRide(s, state, {-300, 9214.5f, 47.8f, 90}, {}, false);
                         },
                         [&](Scene& s) {
                             ride::buildRide(s, state, {-300, 9214.5f, 47.8f, 90}, {}, false);
                         }});
    engine.loadFirstScene(0);
    app::installAutopilotSwitch(engine, false);
    app::ScriptDriver driver;
    std::string error;
    ASSERT_TRUE(driver.parse("autopilot on\nwait 0.1\n", "test", error)) << error;
    driver.attach();
    engine.runFrames(3);
    EXPECT_TRUE(state.bike->getComponent<Autopilot>()->engaged);
    engine.loadScene(1);
    engine.runFrames(2);
    EXPECT_TRUE(state.bike->getComponent<Autopilot>()->engaged) << "the next scene's bike too";
    app::setAutopilot(engine, false);
    EXPECT_FALSE(state.bike->getComponent<Autopilot>()->engaged);

    app::ScriptDriver bad;
    ASSERT_TRUE(bad.parse("autopilot maybe\n", "test", error));
    bad.attach();
    engine.runFrames(2);
    EXPECT_TRUE(bad.failed());
    EXPECT_EQ(bad.exitStatus(), 2);
}

}  // namespace
