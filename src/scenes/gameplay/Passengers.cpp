#include "scenes/gameplay/Passengers.h"

#include <array>
#include <cmath>

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace scenes::gameplay {

namespace {
// The passengers' voices and what each says (tools/make-sounds.sh speaks these words).
struct Voice {
    const char* clip;
    const char* words;
};
constexpr std::array<Voice, 6> kVoices = {{{"voice_thank_you", "Thank you!"},
                                           {"voice_thanks_a_lot", "Thanks a lot!"},
                                           {"voice_great_ride", "Great ride!"},
                                           {"voice_see_you", "See you!"},
                                           {"voice_here_is_fine", "Here is fine."},
                                           {"voice_hello", "Hello!"}}};
constexpr float kPi = 3.14159265f;
constexpr float kKerb = 3.9f;      // metres from the bike's line to where passengers wait
constexpr float kSpacing = 0.8f;   // between passengers of one group
constexpr float kQueueGap = 2.6f;  // between groups waiting at the same stop
}  // namespace

platform::Animator* walkingFigure(platform::Scene& scene, platform::GameObject* parent,
                                  const std::string& name, const Pose& pose, int voice,
                                  const models::FigureMeshes& body) {
    platform::GameObject* o = scene.createObject(name, parent);
    o->transform().setPositionAndRotation(pose.position, platform::yawDegrees(pose.yaw));
    auto* animator = o->addComponent<platform::Animator>();
    auto* source = o->addComponent<platform::AudioSource>();
    const Voice& v = kVoices[static_cast<size_t>(voice) % kVoices.size()];
    source->clip = platform::AudioClip::load(v.clip);
    source->caption = v.words;
    source->speaker = "Passenger";
    models::addFigure(scene, o, body, models::outfitFor(name), false);
    return animator;
}

platform::GameObject* ridingPassenger(platform::Scene& scene, platform::GameObject* bike,
                                      const std::string& name, int seat, const models::FigureMeshes& body) {
    platform::GameObject* o = scene.createObject(name, bike);
    o->transform().localPosition = {0, 0.05f, -0.62f - 0.45f * static_cast<float>(seat)};
    // Seated; the animator is there for the mission scripts' triggers, it never walks.
    o->addComponent<platform::Animator>();
    models::addFigure(scene, o, body, models::outfitFor(name), true);
    o->setActive(false);
    return o;
}

Pose waitingPose(const Pose& stop, int place, int queue) {
    const float yaw = stop.yaw * kPi / 180;
    const platform::Vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
    const platform::Vec3 right{std::cos(yaw), 0, -std::sin(yaw)};
    const float along = kSpacing * static_cast<float>(place) - 0.4f + kQueueGap * static_cast<float>(queue);
    // On the bike's left, the kerb side where the drop-offs set passengers down, facing the bike: a walk of
    // about 3 m ends just beside it.
    return {stop.position - right * kKerb + forward * along, stop.yaw + 90};
}

}  // namespace scenes::gameplay
