// LevelSelection: the level-selection screen (scene 1). Locks the level buttons from the stored progress,
// decides what a press does, sets the process-wide SelectedLevel that the gameplay scene reads, starts the
// loading screen and runs the rewarded unlock of the next locked level through the ad manager.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace platform {
class AudioSource;
namespace ui {
class Button;
}
}  // namespace platform

class LevelSelection : public platform::Component {
public:
    // Level number 1..15 chosen for the next gameplay scene; 0 until the player picks one.
    static int SelectedLevel;
    static void resetProcessState();

    // Element k is the button of level k + 1; each button's first child is its lock overlay.
    std::array<platform::ui::Button*, 15> Levels{};
    platform::GameObject* LoadScreen = nullptr;
    platform::GameObject* NoAds = nullptr;
    platform::GameObject* NoInternet = nullptr;
    platform::GameObject* WatchAd = nullptr;
    platform::AudioSource* LevelSelectSound = nullptr;

    void start() override;
    void onApplicationQuit() override;

    void LevelSelected(int i);
    void ShowRewardedAd();
    void BackBtn();
    void RewardGiven();
    void RewardFailed();

    // The highest open level as this screen sees it.
    int openLevels() const { return OpenLevels; }

private:
    void LockLevels();
    // The lock overlay of a level's button: the button's first child.
    platform::GameObject* lockOverlay(int level) const;
    void SetSettings();
    // Shows the loading screen 0.3 s after `level` was entered.
    platform::Sequence Delay(int level);
    platform::Sequence SkipLevel();

    int OpenLevels = 1;
};
