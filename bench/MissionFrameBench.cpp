// Simulation and game logic per frame of the real gameplay scene, for each mission: the briefing dismissed,
// the autopilot riding, cut-scenes and the countdown running as in play. No window: rendering is measured
// apart.
#include <benchmark/benchmark.h>

#include <memory>

#include "frontend/LevelSelection.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ai/Autopilot.h"
#include "platform/ui/UiEvents.h"
#include "scenes/Scenes.h"

namespace {

void BM_MissionFrame(benchmark::State& state) {
    platform::log::setConsole(false);
    scenes::resetProcessState();
    auto engine = std::make_unique<platform::Engine>();
    engine->setBuildList(scenes::buildList());
    LevelSelection::SelectedLevel = static_cast<int>(state.range(0));
    engine->loadFirstScene(scenes::kGameplay);
    engine->runFrames(2);
    platform::ui::clickByName("DestOk");
    if (auto* bike = platform::find("MotorBike"))
        if (auto* pilot = bike->getComponent<platform::Autopilot>()) pilot->engaged = true;
    engine->runFor(1);  // under way
    const double dt = engine->config().fixedFrameTime;
    for (auto _ : state) engine->frame(dt);
    state.counters["game_s"] = platform::Time::time();
}

}  // namespace

// 1500 frames (25 s of game time) keep every mission under way: the shortest is done after about 28 s.
BENCHMARK(BM_MissionFrame)
    ->DenseRange(1, 15)
    ->ArgName("mission")
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);
