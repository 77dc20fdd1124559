// The gameplay scene in a real 1280x720 window (the offscreen driver when there is no display, so llvmpipe on
// a server) along a fixed ride: the mission's briefing dismissed and the autopilot riding from the start, the
// same frames every run. Arguments: the street traffic (0: none, as headless runs; 1: cars, scooters and
// pedestrians, as the window has by default; first, so the two runs of a ride come one after the other on a
// machine whose load drifts), the mission and the render scale (100: native, 0: adaptive).
// Per frame: frames per second, CPU milliseconds of the simulation and of the drawing split into the scene
// walk, culling and sorting, GL submission of the 3D pass, the UI, and the swap (with the wait for the frame
// before); with the adaptive scale, the lowest and the mean scale it chose.
//
// Two cores, as bench/render-figures.sh runs it: taskset -c 0,1 env LP_NUM_THREADS=2 pillion_bench ...
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "ads/MobAdsNetwork.h"
#include "frontend/BGMLoop.h"
#include "frontend/GameOptions.h"
#include "frontend/LevelSelection.h"
#include "mission/CutCamera.h"
#include "mission/Timer.h"
#include "mission/levelManager.h"
#include "mission/tasksCompleted.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ai/Autopilot.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

namespace {

void BM_RideFrame(benchmark::State& state) {
    const int mission = int(state.range(1));
    platform::log::setConsole(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps a display the caller chose
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    scenes::resetProcessState();
    LevelSelection::SelectedLevel = mission;

    platform::Engine engine;
    GameOptions::setTraffic(state.range(0) != 0, false);
    platform::sdl::WindowOptions options;
    options.audio = false;
    options.frameCap = 0;
    options.renderScale = int(state.range(2));
    platform::sdl::Window window(options);
    if (!window.ok()) {
        state.SkipWithError(("no window: " + window.error()).c_str());
        return;
    }
    engine.setBuildList({[](platform::Scene&) {}, [](platform::Scene&) {},
                         [](platform::Scene& scene) {
                             scenes::buildGameplay(scene);
                             // The ad manager normally comes with the main menu.
                             scene.createObject("AdManager")->addComponent<MobAdsNetwork>();
                         }});
    window.attach(engine);
    engine.loadFirstScene(scenes::kGameplay);
    window.step(1.0 / 60);
    platform::Time::setTimeScale(1);
    if (platform::GameObject* brief = engine.find("DestPanel")) brief->setActive(false);
    for (platform::GameObject* o : engine.allObjects())
        if (auto* pilot = o->getComponent<platform::Autopilot>()) pilot->engaged = true;
    // Warm-up: meshes uploaded, the adaptive scale settled.
    for (int i = 0; i < 60; ++i) window.step(1.0 / 60);

    using Clock = std::chrono::steady_clock;
    // The whole process's CPU time, llvmpipe's threads included: what a frame costs, whatever else the cores
    // were doing.
    auto processCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    double sim = 0, walk = 0, cull = 0, submit = 0, ui = 0, swap = 0, scaleSum = 0;
    float lowest = 1;
    long frames = 0, drawCalls = 0, triangles = 0;
    auto start = Clock::now();
    double cpuStart = processCpuMs();
    for (auto _ : state) {
        window.step(1.0 / 60);
        const platform::sdl::FrameTiming& t = window.timing();
        sim += t.simulationMs;
        walk += t.walkMs;
        cull += t.cullMs;
        submit += t.submitMs;
        ui += t.uiMs;
        swap += t.swapMs;
        scaleSum += t.renderScale;
        lowest = std::min(lowest, t.renderScale);
        drawCalls += t.drawCalls;
        triangles += t.triangles;
        ++frames;
    }
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = processCpuMs() - cpuStart;
    window.detach();
    if (frames == 0) return;
    auto perFrame = [&](double v) { return v / double(frames); };
    state.counters["fps"] = double(frames) / wall;
    state.counters["cpu_ms"] = perFrame(cpu);
    state.counters["sim_ms"] = perFrame(sim);
    state.counters["walk_ms"] = perFrame(walk);
    state.counters["cull_ms"] = perFrame(cull);
    state.counters["submit_ms"] = perFrame(submit);
    state.counters["ui_ms"] = perFrame(ui);
    state.counters["swap_ms"] = perFrame(swap);
    state.counters["scale_min"] = lowest;
    state.counters["scale_mean"] = perFrame(scaleSum);
    state.counters["draw_calls"] = perFrame(double(drawCalls));
    state.counters["triangles"] = perFrame(double(triangles));
}

}  // namespace

// A fixed ride: the same 900 frames (15 s of game time) of each mission, native and adaptive, without and
// with street traffic.
BENCHMARK(BM_RideFrame)
    ->ArgNames({"traffic", "mission", "scale"})
    ->ArgsProduct({{0, 1}, {1, 6, 15}, {100, 0}})
    ->Iterations(900)
    ->Unit(benchmark::kMillisecond);
