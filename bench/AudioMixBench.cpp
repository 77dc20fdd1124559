// What the sound output costs the audio thread: one device block (1024 frames, 21.3 ms of sound) of the
// riding scene's mix (gameplay music and city ambience streamed from Ogg, traffic horns, three engine layers
// and the squeal), and what a clip costs to load: the streamed music against a decoded WAV.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlAudio.h"

namespace {

using platform::AudioSource;
using platform::sdl::SdlAudio;

struct Mix {
    platform::Engine engine;
    SdlAudio* mixer = nullptr;
    Mix() {
        platform::log::setConsole(false);
        auto a = std::make_unique<SdlAudio>(false);
        mixer = a.get();
        engine.services().audio = std::move(a);
        engine.setBuildList({[](platform::Scene&) {}});
        engine.loadFirstScene(0);
    }
    AudioSource* play(const char* clip, float pitch) {
        auto* s = engine.activeScene()->createObject(clip)->addComponent<AudioSource>();
        s->clip = platform::AudioClip::load(clip);
        s->loop = true;
        s->pitch = pitch;
        s->volume = 0.5f;
        s->play();
        return s;
    }
};

void BM_MixRidingBlock(benchmark::State& state) {
    Mix m;
    m.play("gameplay_music", 1);
    m.play("city_ambience", 1);
    m.play("traffic_horns", 1);
    m.play("engine_idle", 2.1f);
    m.play("engine_low", 1.3f);
    m.play("engine_high", 0.7f);
    m.play("tyre_squeal", 1.05f);
    std::vector<float> out(1024 * SdlAudio::kChannels);
    for (auto _ : state) {
        m.mixer->mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = m.mixer->voiceCount();
    state.counters["clip_kB"] = double(m.mixer->clipBytes()) / 1024;
}

void BM_LoadClip(benchmark::State& state, const char* clip) {
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<Mix>();  // a fresh mixer: nothing cached
        state.ResumeTiming();
        m->play(clip, 1);
        benchmark::DoNotOptimize(m->mixer->voiceCount());
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_MixRidingBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadClip, gameplay_music, "gameplay_music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadClip, traffic_horns, "traffic_horns")->Unit(benchmark::kMillisecond);
