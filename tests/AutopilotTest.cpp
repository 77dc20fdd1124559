// The autopilot rides every mission headless with real physics: from the start pose through each stop in
// order, with a frozen 5 s cut-scene at every stop, and must finish well inside the mission's countdown.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/CityRide.h"

using namespace platform;

namespace {

class MissionRide : public ::testing::TestWithParam<int> {};

TEST_P(MissionRide, ReachesEveryStopWithinFourFifthsOfTheCountdown) {
    const auto& mission = scenes::city::missionStops()[GetParam()];
    Engine engine;
    ride::RideState state;
    engine.setBuildList({[&](Scene& s) { ride::buildRide(s, state, mission.start, mission.tasks); }});
    engine.loadFirstScene(0);
    state.startedAt = Time::time();

    bool trace = std::getenv("RIDE_TRACE") != nullptr;
    long frame = 0;
    bool done = engine.runUntil(
        [&] {
            if (trace && ++frame % 30 == 0) {
                auto* c = state.bike->getComponent<MotorbikeController>();
                Vec3 p = state.bike->transform().position();
                std::printf("t=%.1f pos=(%.1f, %.2f, %.1f) yaw=%.0f v=%.1f steer=%.2f thr=%.2f brk=%.2f\n",
                            Time::time(), p.x, p.y, p.z, state.bike->transform().eulerAngles().y, c->forwardSpeed(),
                            c->rider.steer, c->rider.throttle, c->rider.brake);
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
    std::printf("| %7d | %11.0f | %6.1f | %4.0f%% | %6d of %d | %8d |%s\n", mission.level, mission.countdown, used,
                100.0 * used / mission.countdown, int(state.reachedAt.size()), int(mission.tasks.size()),
                pilot->unsticks(), legs.c_str());
    ASSERT_TRUE(done) << "stuck before stop " << state.reachedAt.size();
    EXPECT_EQ(state.entries, int(mission.tasks.size())) << "every stop entered exactly once";
    EXPECT_LE(used, 0.8 * mission.countdown);
}

INSTANTIATE_TEST_SUITE_P(AllMissions, MissionRide, ::testing::Range(0, 15));

}  // namespace
