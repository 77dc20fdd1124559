// The whole campaign headless, as `pillion --headless --campaign` plays it: fifteen missions under the
// autopilot with briefings, cut-scenes and panels. Reports game time over wall time; the goal is at least
// 1000x real time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"

namespace {

void BM_Campaign(benchmark::State& state) {
    namespace fs = std::filesystem;
    platform::log::setConsole(false);
    fs::path data = fs::temp_directory_path() / ("pillion-campaign-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(data);  // a first launch: nothing unlocked yet
        scenes::resetProcessState();
        app::Options options;
        options.headless = true;
        options.campaign = true;
        options.dataDir = data.string();
        app::Game game(options);
        if (game.setUp() != 0 || game.run() != 0 || !game.campaignRun()->finished()) {
            state.SkipWithError("the campaign did not finish");
            break;
        }
        state.counters["game_s"] = game.campaignRun()->gameSeconds();
        state.counters["x_real_time"] = game.campaignRun()->speedUp();
    }
    fs::remove_all(data);
}

}  // namespace

// One campaign takes a few seconds.
BENCHMARK(BM_Campaign)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
