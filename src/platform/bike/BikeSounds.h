// BikeSounds: what the motorbike sounds like, read from its controller every frame. The engine note is three
// looping layers recorded at their own revs (idle, low, high): each plays at rpm / its revs, so all three
// sing the same note, and the revs crossfade them (equal power); the throttle makes the note louder and
// rougher. The tyres squeal while the controller reports a skid (hand brake, hard braking at speed), fading
// in and out with it; a collision thuds, louder the more speed it cost.
//
// Every source is an ordinary sound effect on the bike's object: the global audio pause (sound effects off,
// the pause panel) silences them, and they stop with the bike when it is removed.
#pragma once

#include "platform/Component.h"

namespace platform {

class AudioSource;
class GameObject;
class MotorbikeController;

class BikeSounds : public Component {
public:
    static constexpr int kLayers = 3;
    struct Layer {
        const char* clip;
        float recordedRpm;  // the revs the clip was recorded at: it plays at rpm / recordedRpm
    };
    static constexpr Layer kEngineLayers[kLayers] = {
        {"engine_idle", 1200}, {"engine_low", 3000}, {"engine_high", 6000}};
    static constexpr float kEngineVolume = 0.45f;  // all layers together, throttle open
    static constexpr float kSquealVolume = 0.5f;   // at a full skid

    // Each layer's share of the engine volume and its playback speed at these revs and throttle (0..1). An
    // equal-power mix: the squares of the gains add up to loudness², loudness 0.6 with the throttle closed
    // and 1 wide open.
    struct EngineMix {
        float gain[kLayers];
        float pitch[kLayers];
    };
    static EngineMix engineMix(float rpm, float throttle);
    // Volume of the thud for a collision that cost `speed` m/s.
    static float thudVolume(float speed);

    // Puts the sounds on the bike's object (which carries the MotorbikeController); for scene builders.
    static BikeSounds* attach(GameObject& bike);

    void update() override;

    AudioSource* layer(int i) const { return layers[i]; }
    AudioSource* squeal() const { return squealSource; }
    AudioSource* thud() const { return thudSource; }

private:
    AudioSource* layers[kLayers] = {};
    AudioSource* squealSource = nullptr;
    AudioSource* thudSource = nullptr;
    int heardCollisions = 0;
    float squealLevel = 0;
};

}  // namespace platform
