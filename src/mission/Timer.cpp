#include "mission/Timer.h"

#include <cmath>
#include <cstdio>

#include "ads/MobAdsNetwork.h"
#include "analytics/Analytics.h"
#include "frontend/LevelSelection.h"
#include "frontend/PrefKeys.h"
#include "mission/MissionSnapshot.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/ui/Label.h"

float Timer::timeRemaining = 0.0f;
bool Timer::timerIsRunning = false;

void Timer::resetProcessState() {
    timeRemaining = 0.0f;
    timerIsRunning = false;
}

float Timer::frameSeconds() {
    // The scale in force now, not the frame's: the briefing freezes time during the very frame the gameplay
    // scene starts, and that frame must not count either.
    return platform::Time::unscaledDeltaTime() * platform::Time::timeScale();
}

void Timer::update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        DisplayTime(timeRemaining);
        const float dt = frameSeconds();
        timeRemaining -= dt;
        timeElapsed += dt;
    } else {
        levelFail();
        timeRemaining = 0;
        timerIsRunning = false;
    }
}

void Timer::DisplayTime(float timeToDisplay) {
    const float minutes = std::floor(timeToDisplay / 60);
    const float seconds = std::floor(std::fmod(timeToDisplay, 60.0f));
    if (seconds <= 10 && minutes == 0 && timeElapsed >= 1) {
        timeElapsed = 0;
        timerBeep->play();
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds));
    timeText->text = text;
}

void Timer::levelFail() {
    Analytics::LogLevelFail(LevelSelection::SelectedLevel);
    MissionSnapshot::discard();  // failed: nothing is left to resume (a continue saves it again as it rides)
    levelFailed->setActive(true);
    MotorBike->setActive(false);
    GamePlayBGM->setActive(false);
    if (prefkeys::isOn(platform::services().prefs->getString(prefkeys::kViber)))
        platform::services().device->vibrate();
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}
