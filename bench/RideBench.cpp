// What riding costs per frame with the whole city loaded: the physics step (city compound, bike, triggers),
// the motorbike controller and the autopilot, as the longest mission's chain of stops is ridden round and
// round.
#include <benchmark/benchmark.h>

#include "../tests/support/CityRide.h"
#include "platform/Log.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace platform;

// Mission 15: ten stops across the whole city.
struct Fixture {
    Engine engine;
    ride::RideState state;
    Fixture(bool autopilot) {
        log::setConsole(false);
        const auto& m = scenes::city::missionStops().back();
        engine.setBuildList({[&](Scene& s) { ride::buildRide(s, state, m.start, m.tasks, autopilot); }});
        engine.loadFirstScene(0);
        for (auto* stop : state.stops) stop->getComponent<ride::StopTrigger>()->cutSceneSeconds = 0.5f;
    }
    void frame() {
        engine.runFrames(1);
        if (state.finished) {  // round again
            state.finished = false;
            state.stops.front()->setActive(true);
        }
    }
};

// A whole headless frame while the autopilot rides: physics, controller, autopilot and everything else.
void BM_RideFrame(benchmark::State& st) {
    Fixture f(true);
    f.engine.runFor(2);  // under way
    for (auto _ : st) f.frame();
    st.counters["stops"] = double(f.state.entries);
    st.counters["replans"] = double(f.state.bike->getComponent<Autopilot>()->replans());
}

// The physics step alone (bike, city, triggers and the controller's drive), without the frame around it.
void BM_PhysicsStep(benchmark::State& st) {
    Fixture f(true);
    f.engine.runFor(2);
    auto* world = PhysicsWorld::current();
    for (auto _ : st) world->stepOnce();
}

// One route and path plan across the city, as the autopilot makes when its destination changes.
void BM_AutopilotRoute(benchmark::State& st) {
    Fixture f(false);
    const RoadGraph& g = *RoadNetwork::current()->graph;
    for (auto _ : st) benchmark::DoNotOptimize(g.route({-270, 310.58f}, {1, 0}, {137.469f, -332.05f}));
}

}  // namespace

BENCHMARK(BM_RideFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutopilotRoute)->Unit(benchmark::kMicrosecond);
