// MenuButtons: the main menu (scene 0). Holds the game behind the privacy-policy panel until the policy is
// accepted once, then starts the ad network and asks for the banner; offers play, rate, exit and the policy
// link, and the three settings toggles (music, sound effects, vibration) that it stores and shows. An open
// exit panel closes on the back key like its cancel button (scene content).
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Weak.h"
#include "platform/ui/Picture.h"

namespace platform {
class AudioSource;
namespace ui {
class Button;
}
}  // namespace platform

class MenuButtons : public platform::Component {
public:
    platform::GameObject* MainMenu = nullptr;
    platform::GameObject* PrivPolicy = nullptr;
    platform::GameObject* ExitPanel = nullptr;
    platform::ui::PictureRef MusicOn, MusicOff, SoundOn, SoundOff, VibOn, VibOff;
    platform::ui::Button* MusicBtn = nullptr;
    platform::ui::Button* SoundBtn = nullptr;
    platform::ui::Button* VibBtn = nullptr;
    // The menu music. A weak handle: when the scene's music object turns out to be a newcomer that removed
    // itself, the menu takes the surviving music object's source instead.
    platform::Weak<platform::AudioSource> Music;
    platform::AudioSource* NormalSounds = nullptr;
    // Address of the privacy-policy page opened by VisitWeb.
    std::string privacyPolicyUrl;

    void start() override;
    void onApplicationQuit() override;

    void PrivAccepted();
    void VisitWeb();
    void Play();
    void Rate();
    void Exit();
    void changeSettings(float settingsButton);
    void PlayNormal();

    // The launch steps for the long-lived services, shared with LaunchServices (a run that starts in a
    // mission): the stored policy acceptance that lets the ad network start, starting it, and the analytics
    // start with its report.
    static bool policyAccepted();
    static void initializeAds();
    static void reportStart();

    // The music source the menu controls (the surviving one), or nullptr.
    platform::AudioSource* music();

private:
    // The back key with no panel open: on the menu panel it opens the exit confirmation; behind the privacy
    // panel it does nothing. Either way the scene keeps the key (the promo shortcut does not switch scenes).
    bool onBackKey();
    // The music toggle's effect: the menu music at `volume`, playing on through the sound pause.
    void setMusicVolume(float volume);
    void SetSettings();
    platform::Sequence ShowBanner();
};
