// Timer: the mission countdown. Counts timeRemaining down with scaled time, shows it as mm:ss, beeps once a
// second in the last eleven seconds and fails the level when it runs out.
#pragma once

#include "platform/Component.h"

namespace platform {
class AudioSource;
class GameObject;
namespace ui {
class Label;
}
}  // namespace platform

class Timer : public platform::Component {
public:
    // Seconds left in the running mission; process-wide, written by the mission start and the rewarded
    // continue.
    static float timeRemaining;
    // The countdown is active.
    static bool timerIsRunning;
    static void resetProcessState();
    // The game time the countdown takes off in this frame while it runs: the frame's time at the scale in
    // force now.
    static float frameSeconds();

    platform::ui::Label* timeText = nullptr;
    platform::GameObject* levelFailed = nullptr;
    platform::GameObject* MotorBike = nullptr;
    platform::GameObject* GamePlayBGM = nullptr;
    platform::AudioSource* timerBeep = nullptr;

    void update() override;
    // Writes the label as mm:ss and sounds the warning beep when due.
    void DisplayTime(float timeToDisplay);
    void levelFail();

private:
    float timeElapsed = 0.0f;  // game time since the last beep
};
