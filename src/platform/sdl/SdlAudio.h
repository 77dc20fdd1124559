// SdlAudio: the sound output. Mixes every playing AudioSource (clip, volume, pitch, loop, ignore-the-global-
// pause) into one SDL audio device. Sources are read on the main thread once per frame (update()); the
// device's callback only sees the mixer's own copies, under the device lock.
//
// Clips: WAV (read by SDL) and Ogg Vorbis (stb_vorbis). A clip keeps its own rate and channels as 16-bit
// samples and the mixer resamples as it plays; Ogg clips longer than kStreamAbove seconds (the music, the
// city ambience) stay compressed in memory and every voice decodes its own stream as it goes, so a minute
// and a half of music costs its file size, not its samples.
//
// Changes of volume glide over one mixing block, so gains set every frame (the engine's layers, a squeal
// fading in) do not click.
//
// No audio device is not an error: the mixer then stays silent, decodes nothing and says so in one log line.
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
    static constexpr double kStreamAbove = 8;  // seconds: longer Ogg clips are decoded while they play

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
    // Voices currently held (playing or held by the global pause).
    int voiceCount() const;
    // Bytes the loaded clips hold (decoded samples, or the compressed file of a streamed clip).
    size_t clipBytes() const;
    // Frames mixed since the mixer was made: where in the output the current frame's settings begin.
    long long framesMixed() const;

private:
    struct Pcm;
    struct Stream;
    struct Voice {
        const AudioSource* source = nullptr;  // identity only; never dereferenced by the mixer thread
        std::shared_ptr<const Pcm> pcm;
        std::shared_ptr<Stream> stream;  // this voice's decoder, for a streamed clip
        double position = 0;             // in the clip's frames
        float volume = 1, pitch = 1;
        float gain = 1;  // the volume actually applied, gliding toward `volume`
        bool loop = false;
        bool ignorePause = false;
        bool held = false;  // silenced and standing still under the global pause
        bool done = false;
    };
    std::shared_ptr<const Pcm> load(const std::string& path);
    void lock() const;
    void unlock() const;
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void play(Voice& v, float* out, int frames);

    std::uint32_t device = 0;
    bool silent = false;  // a device was wanted and there is none: nothing to decode or mix
    std::vector<Voice> voices;
    std::vector<Weak<AudioSource>> sources;  // main thread: the sources behind `voices`
    std::map<std::string, std::shared_ptr<const Pcm>> clips;
    long long mixed = 0;
};

}  // namespace platform::sdl
