// What saving the mission in progress costs (every 5 s of riding and after each task), for the snapshot of
// the largest mission (nine passenger slots) through the real file store: the frame's share (encoding and
// the hand-over) and the whole write on its worker; and reading one back at the menu.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "mission/MissionSnapshot.h"
#include "platform/DataDirFileStore.h"

namespace {

MissionSnapshot largest() {
    MissionSnapshot s;
    s.level = 14;
    s.tasks = 5;
    s.timeRemaining = 251.25f;
    s.bike = {{-117.17f, 9214.521f, 206.7f}, 180};
    s.speed = 12.5f;
    for (int slot = 0; slot < 9; ++slot) {
        s.riders.push_back(slot >= 6);
        s.figures.push_back({slot < 6, {{-117.f + slot, 9214.683f, 207.7f}, 90}});
    }
    return s;
}

// A fresh directory beside where the game keeps its data (the disk matters: fsync is most of the cost).
std::filesystem::path benchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pillion-snapshot-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

// What the frame that saves pays: the snapshot encoded and handed to the store's worker.
void BM_SnapshotHandOver(benchmark::State& state) {
    const std::filesystem::path dir = benchDir();
    platform::DataDirFileStore store(dir);
    const MissionSnapshot s = largest();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.write(MissionSnapshot::kFileName, s.encode()));
        state.PauseTiming();
        store.flush();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(s.encode().size());
    std::filesystem::remove_all(dir);
}

// The whole save until it is on the disk (aside, fsync, rename, fsync of the directory), on the worker.
void BM_SnapshotOnDisk(benchmark::State& state) {
    const std::filesystem::path dir = benchDir();
    platform::DataDirFileStore store(dir);
    const MissionSnapshot s = largest();
    for (auto _ : state) {
        store.write(MissionSnapshot::kFileName, s.encode());
        store.flush();
    }
    std::filesystem::remove_all(dir);
}

void BM_SnapshotLoad(benchmark::State& state) {
    const std::filesystem::path dir = benchDir();
    platform::DataDirFileStore store(dir);
    store.write(MissionSnapshot::kFileName, largest().encode());
    std::string why;
    for (auto _ : state) {
        auto file = store.read(MissionSnapshot::kFileName, MissionSnapshot::kMaxBytes);
        benchmark::DoNotOptimize(MissionSnapshot::decode(file.bytes, why));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SnapshotHandOver)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_SnapshotOnDisk)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_SnapshotLoad)->Unit(benchmark::kMicrosecond);
