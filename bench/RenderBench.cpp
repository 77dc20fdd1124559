// The gameplay scene in a real 1280x720 window (the offscreen driver when there is no display, so llvmpipe on
// a server): mission 1 under way, the bike riding down its street. Per frame: CPU milliseconds of the
// simulation (engine.frame) and of the drawing (3D pass, UI, present), and the frames per second they allow.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "ads/MobAdsNetwork.h"
#include "frontend/BGMLoop.h"
#include "frontend/LevelSelection.h"
#include "mission/CutCamera.h"
#include "mission/Timer.h"
#include "mission/levelManager.h"
#include "mission/tasksCompleted.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    platform::log::setConsole(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps a display the caller chose
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    scenes::resetProcessState();
    LevelSelection::SelectedLevel = 1;

    platform::Engine engine;
    platform::sdl::WindowOptions options;
    options.audio = false;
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
    // Past the briefing, throttle open: the city streams past the camera.
    platform::Time::setTimeScale(1);
    if (platform::GameObject* brief = engine.find("DestPanel")) brief->setActive(false);
    platform::Input::setKey(platform::Key::Up, true);
    for (int i = 0; i < 60; ++i) window.step(1.0 / 60);

    double sim = 0, render = 0;
    long frames = 0, drawCalls = 0, triangles = 0;
    for (auto _ : state) {
        window.step(1.0 / 60);
        const platform::sdl::FrameTiming& t = window.timing();
        sim += t.simulationMs;
        render += t.renderMs;
        drawCalls += t.drawCalls;
        triangles += t.triangles;
        ++frames;
    }
    window.detach();
    if (frames == 0) return;
    state.counters["sim_ms"] = sim / frames;
    state.counters["render_ms"] = render / frames;
    state.counters["fps"] = 1000.0 * frames / (sim + render);
    state.counters["draw_calls"] = double(drawCalls) / frames;
    state.counters["triangles"] = double(triangles) / frames;
}

}  // namespace

BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
