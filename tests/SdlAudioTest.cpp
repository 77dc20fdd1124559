// The sound output's mixer, driven offline (mix() on demand, no device) with the game's real WAV and Ogg
// clips: what plays, the global pause and the sources that ignore it, volume, pitch, loops, the long Ogg
// loops (length, seam, streaming). Also: no audio device means silence and one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlAudio.h"

namespace {

using namespace platform;
using sdl::SdlAudio;

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto a = std::make_unique<SdlAudio>(false);
        mixer = a.get();
        engine.services().audio = std::move(a);
        engine.setBuildList({[](Scene&) {}});
        engine.loadFirstScene(0);
    }
    AudioSource* source(const std::string& clip, const std::string& name = "Speaker") {
        GameObject* o = engine.activeScene()->createObject(name);
        auto* s = o->addComponent<AudioSource>();
        s->clip = AudioClip::load(clip);
        return s;
    }
    // Peak level of the next `seconds` of output.
    float peak(double seconds) {
        std::vector<float> buf(size_t(seconds * SdlAudio::kRate) * SdlAudio::kChannels);
        mixer->mix(buf.data(), int(buf.size() / SdlAudio::kChannels));
        float p = 0;
        for (float v : buf) p = std::max(p, std::abs(v));
        return p;
    }

    Engine engine;
    SdlAudio* mixer = nullptr;
};

TEST_F(SdlAudioTest, PlaysAClipUntilItEndsOrStops) {
    AudioSource* beep = source("beep");
    ASSERT_FALSE(beep->clip->path.empty()) << "assets/sounds/beep.wav is missing";
    EXPECT_EQ(peak(0.05), 0.f);
    beep->play();
    EXPECT_GT(peak(0.05), 0.05f);
    beep->stop();
    engine.runFrames(1);
    EXPECT_EQ(peak(0.05), 0.f);
    // Played out to its end, the voice goes by itself.
    beep->play();
    peak(beep->clip->length + 0.1);
    engine.runFrames(1);
    EXPECT_EQ(mixer->voiceCount(), 0);
}

TEST_F(SdlAudioTest, GlobalPauseHoldsEffectsButNotSourcesThatIgnoreIt) {
    AudioSource* effect = source("beep", "Effect");
    AudioSource* music = source("menu_music", "Music");
    music->loop = true;
    music->ignoreListenerPause = true;
    effect->play();
    music->play();
    mixer->setPaused(true);
    effect->volume = 0;  // only the music may sound while paused...
    engine.runFrames(1);
    float withMusic = peak(0.1);
    EXPECT_GT(withMusic, 0.01f);
    music->stop();
    engine.runFrames(1);
    effect->volume = 1;
    engine.runFrames(1);
    EXPECT_EQ(peak(0.1), 0.f) << "the effect is held by the pause";
    // ...and the held effect goes on from where it stood, not from the start, when the pause ends.
    mixer->setPaused(false);
    EXPECT_GT(peak(0.05), 0.05f);
    EXPECT_EQ(mixer->voiceCount(), 1);
}

TEST_F(SdlAudioTest, VolumeScalesAndPitchShortensTheClip) {
    AudioSource* full = source("beep");
    full->play();
    float loud = peak(0.05);
    full->stop();
    AudioSource* half = source("beep", "Half");
    half->volume = 0.5f;
    half->play();
    engine.runFrames(1);
    EXPECT_NEAR(peak(0.05), loud * 0.5f, loud * 0.05f);
    half->stop();

    AudioSource* fast = source("beep", "Fast");
    fast->pitch = 2;
    fast->play();
    engine.runFrames(1);
    double len = fast->clip->length;
    EXPECT_GT(peak(len * 0.45), 0.f);
    peak(len * 0.1);
    EXPECT_EQ(peak(len * 0.3), 0.f) << "twice the speed, half the length";
}

TEST_F(SdlAudioTest, LoopsRunPastTheEndOfTheClip) {
    AudioSource* loop = source("beep");
    loop->loop = true;
    loop->play();
    peak(loop->clip->length * 2.5);
    engine.runFrames(1);
    EXPECT_EQ(mixer->voiceCount(), 1);
    EXPECT_GT(peak(loop->clip->length), 0.05f);
}

// The music and the city ambience are long Ogg Vorbis loops, streamed: each decodes to its whole length with
// sound up to its end, and the output runs across the wrap with no step larger than the music's own.
TEST_F(SdlAudioTest, LongOggClipsDecodeToTheirLengthAndLoopSeamlessly) {
    struct Case {
        const char* clip;
        double seconds;
    } cases[] = {{"menu_music", 96}, {"gameplay_music", 96}, {"city_ambience", 12}};
    constexpr int kBlock = 4800;
    std::vector<float> block(size_t(kBlock) * SdlAudio::kChannels);
    for (const Case& c : cases) {
        AudioSource* once = source(c.clip, std::string(c.clip) + "Once");
        ASSERT_TRUE(once->clip->path.size() > 4 && once->clip->path.ends_with(".ogg")) << c.clip;
        EXPECT_NEAR(once->clip->length, c.seconds, 1e-3) << c.clip;

        // Played once: it lasts its length, and its last half second is not silence.
        once->play();
        long long frames = 0;
        std::vector<float> lastHalf;
        while (mixer->voiceCount() > 0 && frames < (c.seconds + 1) * SdlAudio::kRate) {
            mixer->mix(block.data(), kBlock);
            engine.runFrames(1);
            frames += kBlock;
            if (frames > (c.seconds - 0.6) * SdlAudio::kRate)
                lastHalf.insert(lastHalf.end(), block.begin(), block.end());
        }
        EXPECT_NEAR(double(frames) / SdlAudio::kRate, c.seconds, double(kBlock) / SdlAudio::kRate) << c.clip;
        double sum = 0;
        for (float v : lastHalf) sum += double(v) * v;
        EXPECT_GT(std::sqrt(sum / double(std::max<size_t>(1, lastHalf.size()))), 0.01)
            << c.clip << " ends early";
        once->stop();
        engine.runFrames(1);

        // Looped: the steps between neighbouring output samples across the wrap, against all the others.
        AudioSource* looped = source(c.clip, std::string(c.clip) + "Loop");
        looped->loop = true;
        looped->play();
        const long long wrap = std::llround(c.seconds * SdlAudio::kRate);
        std::vector<float> steps;
        steps.reserve(size_t(wrap) + kBlock * 4);
        float seam = 0, previous = 0;
        for (long long at = 0; at < wrap + kBlock * 2; at += kBlock) {
            mixer->mix(block.data(), kBlock);
            for (int f = 0; f < kBlock; ++f) {
                float v = block[size_t(f) * SdlAudio::kChannels];
                long long i = at + f;
                float step = std::abs(v - previous);
                previous = v;
                if (i == 0) continue;
                if (std::llabs(i - wrap) <= 1)
                    seam = std::max(seam, step);
                else
                    steps.push_back(step);
            }
        }
        EXPECT_EQ(mixer->voiceCount(), 1) << c.clip;
        auto p999 = steps.begin() + std::ptrdiff_t(steps.size() * 999 / 1000);
        std::nth_element(steps.begin(), p999, steps.end());
        EXPECT_GT(*p999, 0.f) << c.clip;
        EXPECT_LE(seam, *p999) << c.clip << " clicks where it wraps round";
        looped->stop();
        engine.runFrames(1);
    }
}

// A streamed clip holds its compressed file, not a minute and a half of samples; a short clip is decoded.
TEST_F(SdlAudioTest, StreamedClipsCostTheirFileShortOnesTheirSamples) {
    AudioSource* music = source("menu_music");
    music->play();
    size_t file = std::filesystem::file_size(music->clip->path);
    EXPECT_EQ(mixer->clipBytes(), file);
    EXPECT_LT(file, 1200u * 1024) << "the package stays small";
    AudioSource* squeal = source("tyre_squeal", "Squeal");
    squeal->play();
    // One second of 22.05 kHz mono, 16-bit.
    EXPECT_EQ(mixer->clipBytes() - file, 22050u * 2);
}

TEST(SdlAudioDevice, NoDeviceMeansSilenceAndOneLogLine) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    log::Capture capture;
    {
        SdlAudio audio(true);
        EXPECT_FALSE(audio.deviceOpen());
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    int lines = 0;
    for (const std::string& l : capture.lines()) lines += l.rfind("no audio device", 0) == 0;
    EXPECT_EQ(lines, 1);
}

// With no sound card and no sound server SDL is not even asked (its ALSA back end would print a page of its
// own errors): one line of ours, then silence.
TEST(SdlAudioDevice, NoSoundHardwareIsOneLineNotAPageOfErrors) {
    if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
    struct Env {
        const char* name;
        std::string saved;
        bool had;
    } vars[] = {{"SDL_AUDIODRIVER", "", false}, {"PULSE_SERVER", "", false}, {"XDG_RUNTIME_DIR", "", false}};
    for (Env& v : vars) {
        const char* old = std::getenv(v.name);
        v.had = old != nullptr;
        v.saved = old ? old : "";
        unsetenv(v.name);
    }
    log::Capture capture;
    {
        SdlAudio audio(true);
        EXPECT_FALSE(audio.deviceOpen());
    }
    for (Env& v : vars)
        if (v.had) setenv(v.name, v.saved.c_str(), 1);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{
                                   "no audio device (no sound card or sound server): the game runs silent"});
}

}  // namespace
