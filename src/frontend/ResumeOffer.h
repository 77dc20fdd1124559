// ResumeOffer: the main menu's "Resume mission N" button. When a mission was left in progress (the game was
// killed, or quit mid-ride), the menu panel shows the button, and the keys' focus rests on it; pressing it
// loads the gameplay scene through a loading screen with that mission put back where it was. Without a
// sound saved mission the button stays hidden. It lives on the menu panel, so it shows only once the
// privacy policy is accepted.
#pragma once

#include <optional>

#include "mission/MissionSnapshot.h"
#include "platform/Component.h"

namespace platform {
class AudioSource;
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace platform

class ResumeOffer : public platform::Component {
public:
    platform::ui::Button* ResumeBtn = nullptr;      // the button, object "Resume"
    platform::ui::Label* Caption = nullptr;         // its caption
    platform::GameObject* LoadScreen = nullptr;     // loads the gameplay scene
    platform::AudioSource* NormalSounds = nullptr;  // the click

    void start() override;
    // The button's handler.
    void Resume();

    // The caption for a mission.
    static std::string captionFor(int level);

private:
    std::optional<MissionSnapshot> saved;
};
