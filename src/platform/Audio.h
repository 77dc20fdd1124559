// Audio: the sound output service. Sources (AudioSource components) tell it when they start and stop; it
// mixes what plays and honours the global pause, which silences every source not marked to ignore it.
//
// Contents: the interface, the recording mixer used by headless runs and tests.
#pragma once

#include <string>
#include <vector>

namespace platform {

class AudioSource;

class Audio {
public:
    virtual ~Audio() = default;
    virtual void setPaused(bool paused) { globalPause = paused; }
    bool paused() const { return globalPause; }
    // A source started playing its clip from the beginning.
    virtual void onPlay(AudioSource& source) = 0;
    // A source stopped (or its object went away); the mixer must forget it.
    virtual void onStop(AudioSource& source) = 0;
    // Called once per frame by the engine after the update pass.
    virtual void update() {}

protected:
    bool globalPause = false;
};

// Remembers every play request, so tests can ask which clip played when.
class RecordingAudio : public Audio {
public:
    struct Played {
        std::string clip;
        std::string object;
        long frame;
        double time;
        bool audible;  // not silenced by the global pause and volume > 0 at the moment it started
    };
    void onPlay(AudioSource& source) override;
    void onStop(AudioSource&) override {}
    int count(const std::string& clip) const;

    std::vector<Played> played;
};

}  // namespace platform
