// How long each scene takes from its builder to live (objects created, awake and onEnable run): what a scene
// switch costs the frame it happens in.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"

namespace {

void BM_BuildScene(benchmark::State& state) {
    platform::log::setConsole(false);
    int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();          // setting up and tearing down the engine is not part of a load
        scenes::resetProcessState();  // each load as at a launch
        auto engine = std::make_unique<platform::Engine>();
        engine->setBuildList(scenes::buildList(), scenes::sceneNames());
        state.ResumeTiming();
        engine->loadFirstScene(index);
        benchmark::DoNotOptimize(engine->activeScene());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_BuildScene)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->ArgName("scene");
