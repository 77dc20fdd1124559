#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Assets.h"
#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/sdl/LiveComponent.h"

namespace platform::sdl {

namespace {

// Whether any sound output could exist here. Without a sound server and without /dev/snd, SDL ends up in
// ALSA, whose library prints a screenful of its own errors before failing; we say it once instead.
bool anySoundOutput() {
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;  // asked for (dummy, disk ...)
    if (const char* p = std::getenv("PULSE_SERVER"); p && *p) return true;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(run) / socket, ec)) return true;
    return std::filesystem::exists("/dev/snd", ec);
}

}  // namespace

SdlAudio::SdlAudio(bool openDevice) {
    if (!openDevice) return;
    if (!anySoundOutput()) {
        log::info("no audio device (no sound card or sound server): the game runs silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::info(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        log::info(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device, 0);
}

SdlAudio::~SdlAudio() {
    if (device) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::lock() const {
    if (device) SDL_LockAudioDevice(device);
}
void SdlAudio::unlock() const {
    if (device) SDL_UnlockAudioDevice(device);
}

std::shared_ptr<const SdlAudio::Pcm> SdlAudio::load(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    SDL_AudioSpec fileFormat{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    std::shared_ptr<Pcm> pcm;
    if (SDL_LoadWAV(path.c_str(), &fileFormat, &buf, &len)) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, AUDIO_F32SYS,
                              kChannels, kRate) >= 0) {
            std::vector<Uint8> work(size_t(len) * std::max(1, cvt.len_mult));
            std::memcpy(work.data(), buf, len);
            cvt.buf = work.data();
            cvt.len = int(len);
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                int bytes = cvt.needed ? cvt.len_cvt : int(len);
                pcm = std::make_shared<Pcm>();
                pcm->samples.resize(size_t(bytes) / sizeof(float));
                std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(float));
            }
        }
        SDL_FreeWAV(buf);
    }
    if (!pcm) log::error("sound " + path + " cannot be read: " + SDL_GetError());
    clips[path] = pcm;  // a bad file is reported once
    return pcm;
}

void SdlAudio::setPaused(bool paused) {
    Audio::setPaused(paused);
    lock();
    for (Voice& v : voices) v.held = paused && !v.ignorePause;
    engineVoice.held = paused;
    unlock();
}

void SdlAudio::onPlay(AudioSource& source) {
    if (!source.clip) return;
    auto pcm = load(source.clip->path);
    if (!pcm || pcm->frames() == 0) return;
    Voice v;
    v.source = &source;
    v.pcm = pcm;
    v.volume = source.volume;
    v.pitch = source.pitch;
    v.loop = source.loop;
    v.ignorePause = source.ignoreListenerPause;
    v.held = globalPause && !source.ignoreListenerPause;
    lock();
    // Play restarts a source that is already playing.
    for (size_t i = 0; i < voices.size(); ++i)
        if (voices[i].source == &source) voices[i].done = true;
    voices.push_back(v);
    unlock();
    sources.emplace_back(&source);
}

void SdlAudio::onStop(AudioSource& source) {
    lock();
    for (Voice& v : voices)
        if (v.source == &source) v.done = true;
    unlock();
}

void SdlAudio::update() {
    lock();
    // Forget finished voices and those whose source went away; follow volume, pitch and loop of the rest.
    size_t keep = 0;
    for (size_t i = 0; i < voices.size(); ++i) {
        AudioSource* s = sources[i].get();
        if (voices[i].done || !s) continue;
        Voice& v = voices[i];
        v.volume = s->volume;
        v.pitch = s->pitch;
        v.loop = s->loop;
        v.ignorePause = s->ignoreListenerPause;
        v.held = globalPause && !v.ignorePause;
        voices[keep] = v;
        sources[keep] = sources[i];
        ++keep;
    }
    voices.resize(keep);
    sources.resize(keep);
    unlock();
    updateEngine();
}

void SdlAudio::updateEngine() {
    MotorbikeController* bike = LiveComponent::check(MotorbikeController::current());
    bool run = bike && bike->isActiveAndEnabled();
    if (run && !engineClip) engineClip = load(assets::find("sounds/engine.wav"));
    run = run && engineClip && engineClip->frames() > 0;
    lock();
    if (run) {
        if (!engineOn) {
            engineVoice = Voice{};
            engineVoice.pcm = engineClip;
            engineVoice.loop = true;
        }
        // Idle at 1200 rpm plays the clip as recorded; the pitch rises with the revs.
        float rpm = std::clamp(bike->engineRpm, 800.f, 9000.f);
        engineVoice.pitch = 0.8f + (rpm - 1200.f) / 7800.f * 1.2f;
        engineVoice.volume = bike->controlEnabled ? 0.35f : 0.2f;
        engineVoice.held = globalPause;
    }
    engineOn = run;
    unlock();
}

int SdlAudio::voiceCount() const {
    lock();
    int n = int(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.done; }));
    unlock();
    return n + (engineOn ? 1 : 0);
}

bool SdlAudio::engineRunning() const {
    return engineOn;
}
float SdlAudio::enginePitch() const {
    return engineOn ? engineVoice.pitch : 0.f;
}

void SdlAudio::mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * kChannels, 0.f);
    auto play = [&](Voice& v) {
        if (v.done || v.held || !v.pcm) return;
        const std::vector<float>& s = v.pcm->samples;
        const double len = double(v.pcm->frames());
        const double step = std::max(0.01f, v.pitch);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= len) {
                if (!v.loop) {
                    v.done = true;
                    return;
                }
                v.position = std::fmod(v.position, len);
            }
            size_t i = size_t(v.position);
            size_t j = i + 1 < size_t(len) ? i + 1 : (v.loop ? 0 : i);
            float t = float(v.position - double(i));
            for (int c = 0; c < kChannels; ++c) {
                float a = s[i * kChannels + c], b = s[j * kChannels + c];
                out[f * kChannels + c] += (a + (b - a) * t) * v.volume;
            }
            v.position += step;
        }
    };
    for (Voice& v : voices) play(v);
    if (engineOn) play(engineVoice);
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* me = static_cast<SdlAudio*>(self);
    me->mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * kChannels));
}

}  // namespace platform::sdl
