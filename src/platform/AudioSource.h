// AudioClip and AudioSource: a sound and the component that plays it.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"

namespace platform {

// A sound file under assets/sounds/, found by name without extension: "beep" -> assets/sounds/beep.ogg (Ogg
// Vorbis) if there is one, else assets/sounds/beep.wav.
struct AudioClip {
    std::string name;
    std::string path;   // resolved file path, empty if the file is missing
    double length = 0;  // seconds, read from the file's header (WAV) or last page (Ogg)
    static std::shared_ptr<AudioClip> load(const std::string& name);
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    // A spoken clip's words and who says them: shown as a subtitle each time it plays (Subtitles.h).
    std::string caption, speaker;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    // Keeps playing while the global audio pause is set (music with sound effects off).
    bool ignoreListenerPause = false;

    void play();
    void stop();
    bool isPlaying() const;
    // Seconds since play() on the unscaled clock; the mixer uses it to find its place.
    double playingFor() const;

    void onEnable() override;
    void onDisable() override;

private:
    bool playing = false;
    double startedAt = 0;
};

}  // namespace platform
