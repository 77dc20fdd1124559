/*
 * Switches panels, audio and the time scale in answer to the in-game buttons and the pause keys.
 * Pause and Resume are a pair: the first pauses the audio and sets the time scale to 0, the second
 * undoes both. Menu, Restart and DestOk put the scale back to 1 themselves, since they do not go
 * through Resume. The level being played is held in LevelSelection::SelectedLevel, which NextLevel
 * raises. A rewarded continue runs from ShowRewardedAd through the ad manager's callbacks to
 * Delay, which brings the ride back.
 */
#include "frontend/GamePlayBtns.h"

#include "ads/MobAdsNetwork.h"
#include "analytics/Analytics.h"
#include "frontend/LevelSelection.h"
#include "frontend/PrefKeys.h"
#include "mission/RideAssist.h"
#include "mission/Timer.h"
#include "platform/AudioSource.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"
#include "platform/Time.h"

namespace {
constexpr int kLastLevel = 15;
}

void GamePlayBtns::start() {
    platform::engine().backKey().addHandler(*this, [this] { return onBackKey(); });
}

bool GamePlayBtns::onBackKey() {
    Pause();
    return true;
}

void GamePlayBtns::update() {
    if (!platform::engine().controls().down(platform::Action::Pause, platform::engine().input())) return;
    // The pause screen is tested before the other panels, so the key that opened it also closes
    // it.
    if (PauseScreen->activeInHierarchy())
        Resume();
    else if (!platform::engine().backKey().topPanel())  // riding: no briefing, result or message panel up
        Pause();
}

void GamePlayBtns::Pause() {
    NormalBtnSound->play();
    platform::services().audio->setPaused(true);
    PauseScreen->setActive(true);
    platform::Time::setTimeScale(0);
}

void GamePlayBtns::Resume() {
    // The audio is released before the click is played, the reverse of the order in Pause, so the
    // click does not start into a paused output.
    platform::services().audio->setPaused(false);
    NormalBtnSound->play();
    PauseScreen->setActive(false);
    platform::Time::setTimeScale(1);
}

void GamePlayBtns::ShowTheWay() {
    Resume();
    Assist->Engage();
}

void GamePlayBtns::Menu() {
    platform::Time::setTimeScale(1);
    NormalBtnSound->play();
    MenuLoadScreen->setActive(true);
}

void GamePlayBtns::Restart() {
    platform::Time::setTimeScale(1);
    NormalBtnSound->play();
    RestartLoadScreen->setActive(true);
}

void GamePlayBtns::DestOk() {
    platform::Time::setTimeScale(1);
    NormalBtnSound->play();
    DestPanel->setActive(false);
}

void GamePlayBtns::NextLevel() {
    NormalBtnSound->play();
    // From level 14 the selection becomes 15 and the gameplay scene is loaded again; on level 15
    // only the click sounds.
    if (LevelSelection::SelectedLevel < kLastLevel) {
        RestartLoadScreen->setActive(true);
        LevelSelection::SelectedLevel += 1;
    }
}

void GamePlayBtns::RateUs() {
    NormalBtnSound->play();
    platform::services().prefs->setInt(prefkeys::kIsRated, 1);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->RateUs();
    RatePanel->setActive(false);
}

void GamePlayBtns::ShowRewardedAd() {
    NormalBtnSound->play();
    if (!platform::isOnline(platform::services().device->reachability())) {
        NoInternet->setActive(true);
    } else if (MobAdsNetwork::instance) {
        MobAdsNetwork::instance->ShowRewardedAd({this, [this] { RewardGiven(); }},
                                                {this, [this] { RewardFailed(); }});
    } else {
        RewardFailed();
    }
}

void GamePlayBtns::RewardGiven() {
    startSequence(Delay());
}

void GamePlayBtns::RewardFailed() {
    Analytics::rewardedVideoFailed("GamePlay", LevelSelection::SelectedLevel);
    NoAds->setActive(true);
}

platform::Sequence GamePlayBtns::Delay() {
    co_await platform::endOfFrame();
    Analytics::rewardGivenToUser("GamePlay", LevelSelection::SelectedLevel);
    WatchAd->setActive(false);
    MotorBike->setActive(true);
    LevelFailed->setActive(false);
    // The countdown is set to 180 s whatever was left on it, not raised by that amount.
    Timer::timeRemaining = kContinueSeconds;
    Timer::timerIsRunning = true;
}
