/*
 * Loads clips with their lengths and tracks playback by the clock instead of asking the mixer:
 * play stamps the unscaled time, and isPlaying compares the time since then with the clip's
 * length. Enabling and disabling the component drive play and stop, which also notify the mixer. A
 * length of 0 means unknown throughout.
 */
#include "platform/AudioSource.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/Assets.h"
#include "platform/Engine.h"

namespace platform {

namespace {
// Length of a PCM WAV file from its header; 0 if it cannot be read.
double wavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return 0;
    std::uint32_t byteRate = 0;
    char hdr[8];
    while (in.read(hdr, 8)) {
        std::uint32_t size;
        std::memcpy(&size, hdr + 4, 4);
        if (!std::memcmp(hdr, "fmt ", 4)) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return 0;
            std::memcpy(&byteRate, fmt + 8, 4);
            // Skips the rest of a longer format chunk plus the pad byte that follows an odd size:
            // a size of 18 skips 2 more bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(hdr, "data", 4)) {
            // The format chunk must come first to supply the rate: 352800 bytes at 176400 per
            // second give 2 seconds.
            return byteRate ? double(size) / byteRate : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

// Length of an Ogg Vorbis file from its last page; 0 if it cannot be read.
double oggLength(const std::string& path) {
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!v) return 0;
    double seconds = stb_vorbis_stream_length_in_seconds(v);
    stb_vorbis_close(v);
    return seconds;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->path = assets::find("sounds/" + name + ".ogg");
    if (!clip->path.empty()) {
        clip->length = oggLength(clip->path);
        return clip;
    }
    // The Ogg file wins when both exist; with neither, the clip is still returned, with an empty
    // path.
    clip->path = assets::find("sounds/" + name + ".wav");
    if (!clip->path.empty()) clip->length = wavLength(clip->path);
    return clip;
}

void AudioSource::play() {
    playing = true;
    startedAt = Engine::current().time().unscaledTime;
    services().audio->onPlay(*this);
    // Shown whether or not the sound is heard: with the sound off a subtitle is all there is of the line.
    if (!caption.empty()) Engine::current().subtitles().say(speaker, caption, clip ? clip->length : 0);
}

void AudioSource::stop() {
    // Disabling a source that never played must not reach the mixer. A clip that ran out still has
    // the flag set, so its stop is passed on.
    if (!playing) return;
    playing = false;
    services().audio->onStop(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing) return false;
    // A looping source, or one whose end cannot be computed, counts as playing until stop is
    // called.
    if (loop || !clip || clip->length <= 0) return true;
    return playingFor() < clip->length;
}

double AudioSource::playingFor() const {
    return Engine::current().time().unscaledTime - startedAt;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void RecordingAudio::onPlay(AudioSource& source) {
    bool audible = source.volume > 0 && (!globalPause || source.ignoreListenerPause);
    played.push_back({source.clip ? source.clip->name : std::string(), source.gameObject().name,
                      Engine::current().time().frameCount, Engine::current().time().time, audible});
}

int RecordingAudio::count(const std::string& clip) const {
    int n = 0;
    for (auto& p : played) n += p.clip == clip;
    return n;
}

}  // namespace platform
