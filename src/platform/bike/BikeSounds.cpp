#include "platform/bike/BikeSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/bike/MotorbikeController.h"

namespace platform {

namespace {

constexpr float kHalfPi = 1.5707963f;

// Equal-power fades: 0 at `from`, 1 at `to` (or the reverse), so two layers crossing keep the loudness.
float fadeIn(float x, float from, float to) {
    return std::sin(std::clamp((x - from) / (to - from), 0.f, 1.f) * kHalfPi);
}
float fadeOut(float x, float from, float to) {
    return std::cos(std::clamp((x - from) / (to - from), 0.f, 1.f) * kHalfPi);
}

AudioSource* sound(GameObject& object, const char* clip, bool loop) {
    auto* s = object.addComponent<AudioSource>();
    s->clip = AudioClip::load(clip);
    s->loop = loop;
    return s;
}

}  // namespace

BikeSounds::EngineMix BikeSounds::engineMix(float rpm, float throttle) {
    float r = std::clamp(rpm, 600.f, 10000.f);
    float load = std::clamp(throttle, 0.f, 1.f);
    // Open throttle makes the engine sound worked, as at higher revs: the crossfade reads revs raised by up
    // to 35 %, so the rougher layers come in sooner, and the whole note grows louder.
    float timbre = r * (1.f + 0.35f * load);
    float loudness = 0.6f + 0.4f * load;
    // Idle alone up to 1500 rpm, low from 3000 to 4500, high from 6500; equal-power crossfades between.
    float share[kLayers] = {fadeOut(timbre, 1500, 3000),
                            fadeIn(timbre, 1500, 3000) * fadeOut(timbre, 4500, 6500),
                            fadeIn(timbre, 4500, 6500)};
    EngineMix m{};
    for (int i = 0; i < kLayers; ++i) {
        m.gain[i] = share[i] * loudness;
        m.pitch[i] = r / kEngineLayers[i].recordedRpm;
    }
    return m;
}

float BikeSounds::thudVolume(float speed) {
    return speed < 1.f ? 0.f : std::min(1.f, 0.25f + (speed - 1.f) / 12.f);
}

BikeSounds* BikeSounds::attach(GameObject& bike) {
    auto* sounds = bike.addComponent<BikeSounds>();
    for (int i = 0; i < kLayers; ++i) {
        sounds->layers[i] = sound(bike, kEngineLayers[i].clip, true);
        sounds->layers[i]->playOnAwake = true;  // and again when a removed bike comes back
        sounds->layers[i]->volume = 0;          // until the first update has read the revs
    }
    sounds->squealSource = sound(bike, "tyre_squeal", true);
    sounds->thudSource = sound(bike, "collision_thud", false);
    return sounds;
}

void BikeSounds::update() {
    auto* bike = getComponent<MotorbikeController>();
    if (!bike) return;

    // A bike frozen for a cut-scene idles, quieter.
    float volume = kEngineVolume * (bike->controlEnabled ? 1.f : 0.6f);
    EngineMix m = engineMix(bike->engineRpm, bike->forwardInput);
    for (int i = 0; i < kLayers; ++i) {
        layers[i]->volume = m.gain[i] * volume;
        layers[i]->pitch = m.pitch[i];
    }

    // The squeal follows the skid quickly in and a little slower out, on the game clock (frozen time, no
    // slide).
    float dt = Time::deltaTime();
    float target = std::clamp(bike->skid, 0.f, 1.f);
    squealLevel += std::clamp(target - squealLevel, -5.f * dt, 12.f * dt);
    if (squealLevel > 0.02f) {
        if (!squealSource->isPlaying()) squealSource->play();
        squealSource->volume = squealLevel * kSquealVolume;
        squealSource->pitch = 0.9f + 0.25f * std::clamp(std::abs(bike->speed) / 80.f, 0.f, 1.f);
    } else if (squealSource->isPlaying()) {
        squealSource->stop();
    }

    if (bike->collisions != heardCollisions) {
        heardCollisions = bike->collisions;
        if (float v = thudVolume(bike->lastCollisionSpeed); v > 0) {
            thudSource->volume = v;
            // A harder blow sounds heavier.
            thudSource->pitch = 1.15f - 0.3f * std::clamp(bike->lastCollisionSpeed / 15.f, 0.f, 1.f);
            thudSource->play();
        }
    }
}

}  // namespace platform
