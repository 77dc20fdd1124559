#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/AudioSource.h"
#include "platform/Log.h"

namespace platform::sdl {

// A loaded clip: 16-bit samples at the clip's own rate, interleaved, or for a streamed clip its compressed
// file and its first frame (so a loop wrapping round reads it without rewinding the decoder).
struct SdlAudio::Pcm {
    int rate = kRate;
    int channels = 1;
    size_t frames = 0;
    std::vector<std::int16_t> samples;
    std::vector<unsigned char> ogg;
    std::int16_t first[kChannels] = {0, 0};
    size_t bytes() const { return samples.size() * sizeof(std::int16_t) + ogg.size(); }
};

// One voice's decoder of a streamed clip and the frames it decoded last: [start, start + count).
struct SdlAudio::Stream {
    static constexpr size_t kChunk = 2048;  // frames decoded at a time
    stb_vorbis* vorbis = nullptr;
    std::vector<std::int16_t> buffer;
    size_t start = 0, count = 0;
    size_t next = 0;  // the decoder's position, in frames

    ~Stream() {
        if (vorbis) stb_vorbis_close(vorbis);
    }

    // The frame at `i`, decoding on as needed; nullptr past the end. Playing moves forward, so the decoder
    // rewinds only when a loop wraps round; the last frame of a chunk is kept into the next, so interpolating
    // across a chunk boundary never rewinds either.
    const std::int16_t* frame(const Pcm& pcm, size_t i) {
        if (i == 0) return pcm.first;
        const size_t ch = size_t(pcm.channels);
        if (i < start) {
            stb_vorbis_seek_start(vorbis);
            start = count = next = 0;
        }
        while (i >= start + count) {
            size_t keep = count ? 1 : 0;
            if (keep) std::copy_n(buffer.begin() + std::ptrdiff_t((count - 1) * ch), ch, buffer.begin());
            int got = stb_vorbis_get_samples_short_interleaved(vorbis, pcm.channels,
                                                               buffer.data() + keep * ch, int(kChunk * ch));
            if (got <= 0) return nullptr;
            start = next - keep;
            count = keep + size_t(got);
            next += size_t(got);
        }
        return buffer.data() + (i - start) * ch;
    }
};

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

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

SdlAudio::SdlAudio(bool openDevice) {
    if (!openDevice) return;
    silent = true;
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
    silent = false;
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
    std::shared_ptr<Pcm> pcm;
    std::string why;
    if (endsWith(path, ".ogg")) {
        std::vector<unsigned char> file = readFile(path);
        int error = 0;
        stb_vorbis* v =
            file.empty() ? nullptr : stb_vorbis_open_memory(file.data(), int(file.size()), &error, nullptr);
        if (!v) {
            why = "not Ogg Vorbis";
        } else {
            stb_vorbis_info info = stb_vorbis_get_info(v);
            if (info.channels < 1 || info.channels > kChannels || info.sample_rate == 0) {
                why = "more than two channels";
            } else {
                pcm = std::make_shared<Pcm>();
                pcm->rate = int(info.sample_rate);
                pcm->channels = info.channels;
                pcm->frames = stb_vorbis_stream_length_in_samples(v);
                if (double(pcm->frames) / pcm->rate > kStreamAbove) {
                    stb_vorbis_get_samples_short_interleaved(v, info.channels, pcm->first, info.channels);
                    pcm->ogg = std::move(file);
                } else {
                    pcm->samples.resize(pcm->frames * size_t(info.channels));
                    size_t got = 0;
                    while (got < pcm->frames) {
                        int n = stb_vorbis_get_samples_short_interleaved(
                            v, info.channels, pcm->samples.data() + got * size_t(info.channels),
                            int((pcm->frames - got) * size_t(info.channels)));
                        if (n <= 0) break;
                        got += size_t(n);
                    }
                    pcm->frames = got;
                    pcm->samples.resize(got * size_t(info.channels));
                }
            }
            stb_vorbis_close(v);
        }
    } else {
        SDL_AudioSpec fileFormat{};
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (SDL_LoadWAV(path.c_str(), &fileFormat, &buf, &len)) {
            // 16-bit at the file's own rate; more than two channels are folded into two.
            int channels = std::min<int>(fileFormat.channels, kChannels);
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, AUDIO_S16SYS,
                                  Uint8(channels), fileFormat.freq) >= 0) {
                std::vector<Uint8> work(size_t(len) * size_t(std::max(1, cvt.len_mult)));
                std::memcpy(work.data(), buf, len);
                cvt.buf = work.data();
                cvt.len = int(len);
                if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                    size_t bytes = size_t(cvt.needed ? cvt.len_cvt : int(len));
                    pcm = std::make_shared<Pcm>();
                    pcm->rate = fileFormat.freq;
                    pcm->channels = channels;
                    pcm->samples.resize(bytes / sizeof(std::int16_t));
                    std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(std::int16_t));
                    pcm->frames = pcm->samples.size() / size_t(channels);
                }
            }
            SDL_FreeWAV(buf);
        }
        if (!pcm) why = SDL_GetError();
    }
    if (!pcm) log::error("sound " + path + " cannot be read: " + why);
    clips[path] = pcm;  // a bad file is reported once
    return pcm;
}

void SdlAudio::setPaused(bool paused) {
    Audio::setPaused(paused);
    lock();
    for (Voice& v : voices) v.held = paused && !v.ignorePause;
    unlock();
}

void SdlAudio::onPlay(AudioSource& source) {
    if (silent || !source.clip) return;
    auto pcm = load(source.clip->path);
    if (!pcm || pcm->frames == 0) return;
    Voice v;
    v.source = &source;
    v.pcm = pcm;
    if (!pcm->ogg.empty()) {
        auto stream = std::make_shared<Stream>();
        int error = 0;
        stream->vorbis = stb_vorbis_open_memory(pcm->ogg.data(), int(pcm->ogg.size()), &error, nullptr);
        if (!stream->vorbis) return;  // it opened when it was loaded; out of memory now
        stream->buffer.resize((Stream::kChunk + 1) * size_t(pcm->channels));
        v.stream = std::move(stream);
    }
    v.volume = v.gain = source.volume;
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
        if (keep != i) {
            voices[keep] = std::move(v);
            sources[keep] = sources[i];
        }
        ++keep;
    }
    voices.resize(keep);
    sources.resize(keep);
    unlock();
}

int SdlAudio::voiceCount() const {
    lock();
    int n = int(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.done; }));
    unlock();
    return n;
}

size_t SdlAudio::clipBytes() const {
    size_t n = 0;
    for (const auto& [path, pcm] : clips)
        if (pcm) n += pcm->bytes();
    return n;
}

void SdlAudio::play(Voice& v, float* out, int frames) {
    if (v.done || v.held || !v.pcm) return;
    const Pcm& p = *v.pcm;
    const double len = double(p.frames);
    const double step = double(std::max(0.01f, v.pitch)) * p.rate / kRate;
    const int ch = p.channels;
    static constexpr float kScale = 1.f / 32768.f;
    auto frameAt = [&](size_t i) -> const std::int16_t* {
        return v.stream ? v.stream->frame(p, i) : p.samples.data() + i * size_t(ch);
    };
    const float from = v.gain, to = v.volume;
    v.gain = to;
    for (int f = 0; f < frames; ++f) {
        if (v.position >= len) {
            if (!v.loop) {
                v.done = true;
                return;
            }
            v.position = std::fmod(v.position, len);
        }
        size_t i = size_t(v.position);
        size_t j = i + 1 < p.frames ? i + 1 : (v.loop ? 0 : i);
        // Copied at once: reading the next frame of a stream may decode over this one's buffer.
        float a[kChannels], b[kChannels];
        const std::int16_t* fa = frameAt(i);
        if (fa)
            for (int c = 0; c < kChannels; ++c) a[c] = float(fa[ch == 1 ? 0 : c]);
        const std::int16_t* fb = fa ? frameAt(j) : nullptr;
        if (!fb) {  // a stream shorter than its header said: treat the end as found here
            v.done = !v.loop;
            v.position = v.loop ? 0 : len;
            if (v.done) return;
            continue;
        }
        for (int c = 0; c < kChannels; ++c) b[c] = float(fb[ch == 1 ? 0 : c]);
        float t = float(v.position - double(i));
        float g = (from + (to - from) * float(f + 1) / float(frames)) * kScale;
        for (int c = 0; c < kChannels; ++c) out[f * kChannels + c] += (a[c] + (b[c] - a[c]) * t) * g;
        v.position += step;
    }
}

long long SdlAudio::framesMixed() const {
    lock();
    long long n = mixed;
    unlock();
    return n;
}

void SdlAudio::mix(float* out, int frames) {
    mixed += frames;
    std::fill(out, out + size_t(frames) * kChannels, 0.f);
    for (Voice& v : voices) play(v, out, frames);
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* me = static_cast<SdlAudio*>(self);
    me->mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * kChannels));
}

}  // namespace platform::sdl
