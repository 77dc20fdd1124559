// SdlAudio: the sound output. Mixes every playing AudioSource (clip, volume, pitch, loop, ignore-the-global-
// pause) into one SDL audio device, and runs the motorbike's engine loop with a pitch that follows the
// controller's RPM. Sources are read on the main thread once per frame (update()); the device's callback only
// sees the mixer's own copies, under the device lock.
//
// No audio device is not an error: the mixer then stays silent and says so in one log line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Weak.h"

namespace platform::sdl {

class SdlAudio : public Audio {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    // openDevice false: mix on demand only (tests call mix()).
    explicit SdlAudio(bool openDevice = true);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool deviceOpen() const { return device != 0; }

    void setPaused(bool paused) override;
    void onPlay(AudioSource& source) override;
    void onStop(AudioSource& source) override;
    void update() override;

    // Mixes `frames` stereo frames into `out` (interleaved floats) and advances the voices.
    void mix(float* out, int frames);
    // Voices currently held (playing or held by the global pause), the engine loop included.
    int voiceCount() const;
    // Engine loop: whether it runs and its pitch.
    bool engineRunning() const;
    float enginePitch() const;

private:
    struct Pcm {
        std::vector<float> samples;  // interleaved stereo at kRate
        size_t frames() const { return samples.size() / kChannels; }
    };
    struct Voice {
        const AudioSource* source = nullptr;  // identity only; never dereferenced by the mixer thread
        std::shared_ptr<const Pcm> pcm;
        double position = 0;  // in frames
        float volume = 1, pitch = 1;
        bool loop = false;
        bool ignorePause = false;
        bool held = false;  // silenced and standing still under the global pause
        bool done = false;
    };
    std::shared_ptr<const Pcm> load(const std::string& path);
    void lock() const;
    void unlock() const;
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void updateEngine();

    std::uint32_t device = 0;
    std::vector<Voice> voices;
    std::vector<Weak<AudioSource>> sources;  // main thread: the sources behind `voices`
    std::map<std::string, std::shared_ptr<const Pcm>> clips;
    std::shared_ptr<const Pcm> engineClip;
    Voice engineVoice;
    bool engineOn = false;
};

}  // namespace platform::sdl
