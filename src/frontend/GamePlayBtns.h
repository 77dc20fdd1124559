// GamePlayBtns: the handlers of every in-game button — pause and resume, "show me the way", menu, restart,
// next level, the briefing's OK, the rate request, and the rewarded continue after a failed mission with its
// two callbacks.
// Scene changes go through the two loading screens (main menu; the gameplay scene again).
//
// Keys during a ride, when no panel is open: the back key pauses (a second press closes the pause panel
// through its back-key action, scene content); P (a gamepad's Start) pauses and resumes.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace platform {
class AudioSource;
}
class RideAssist;

class GamePlayBtns : public platform::Component {
public:
    platform::GameObject* MenuLoadScreen = nullptr;
    platform::GameObject* RestartLoadScreen = nullptr;
    platform::GameObject* PauseScreen = nullptr;
    platform::GameObject* DestPanel = nullptr;
    platform::GameObject* NoInternet = nullptr;
    platform::GameObject* WatchAd = nullptr;
    platform::GameObject* LevelFailed = nullptr;
    platform::GameObject* NoAds = nullptr;
    platform::GameObject* RatePanel = nullptr;
    platform::GameObject* MotorBike = nullptr;
    platform::AudioSource* NormalBtnSound = nullptr;
    RideAssist* Assist = nullptr;  // "show me the way"

    // Seconds a rewarded continue puts back on the countdown.
    static constexpr float kContinueSeconds = 180;

    void start() override;
    void update() override;

    void Pause();
    void Resume();
    // From the pause panel: the ride goes on with the autopilot riding to the next stop.
    void ShowTheWay();
    void Menu();
    void Restart();
    void NextLevel();
    void DestOk();
    void RateUs();
    void ShowRewardedAd();
    void RewardGiven();
    void RewardFailed();

private:
    platform::Sequence Delay();
    // The back key with no panel open: the ride pauses. The scene keeps the key either way.
    bool onBackKey();
};
