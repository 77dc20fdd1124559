/*
 * Turns the stored number of open levels into locked and unlocked buttons, and a press into either
 * a level start or an offer to unlock. The preference store holds the progress; OpenLevels is this
 * screen's copy and is read again after a reward. LevelSelected records the pressed level even
 * when it is locked, because SkipLevel later compares SelectedLevel with the stored progress to
 * decide what the reward opens.
 */
#include "frontend/LevelSelection.h"

#include <algorithm>

#include "ads/MobAdsNetwork.h"
#include "analytics/Analytics.h"
#include "frontend/PrefKeys.h"
#include "frontend/SceneIndex.h"
#include "platform/AudioSource.h"
#include "platform/Device.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "platform/ui/Button.h"

int LevelSelection::SelectedLevel = 0;

void LevelSelection::resetProcessState() {
    SelectedLevel = 0;
}

namespace {
constexpr int kLevelCount = 15;

platform::PreferenceStore& prefs() {
    return *platform::services().prefs;
}

// The stored progress as a level number: nothing stored, or anything below 1 (a damaged store), opens
// level 1.
int storedOpenLevels() {
    return std::max(prefs().getInt(prefkeys::kOpenLevels), 1);
}
}  // namespace

void LevelSelection::start() {
    Analytics::LogEvent("LevelSelection", "LevelSelection", 1);
    OpenLevels = storedOpenLevels();
    LockLevels();
    SetSettings();
}

void LevelSelection::onApplicationQuit() {
    Analytics::LogEvent("LevelSelection", "QuitGame", 1);
}

void LevelSelection::LockLevels() {
    // With OpenLevels at 3, k starts at 3 and levels 4 to 15 are locked. Overlays are only
    // switched on here, never off.
    for (int k = OpenLevels; k < kLevelCount; ++k) lockOverlay(k + 1)->setActive(true);
}

platform::GameObject* LevelSelection::lockOverlay(int level) const {
    return Levels[level - 1]->gameObject().children().front();
}

void LevelSelection::SetSettings() {
    std::string sound = prefs().getString(prefkeys::kSound);
    // Nothing stored yet: On is written and the audio's pause state is left as it is.
    if (sound.empty())
        prefs().setString(prefkeys::kSound, prefkeys::kOn);
    else
        platform::services().audio->setPaused(!prefkeys::isOn(sound));
}

void LevelSelection::LevelSelected(int i) {
    SelectedLevel = i;
    if (prefkeys::isOn(prefs().getString(prefkeys::kViber))) platform::services().device->vibrate();
    // With 3 levels open, pressing level 4 brings up the offer, while pressing level 6 ends here
    // without one.
    if (i != 1 && i > OpenLevels) {
        if (i == OpenLevels + 1) WatchAd->setActive(true);
        return;
    }
    LevelSelectSound->play();
    startSequence(Delay(i));
    Analytics::LogEvent("LevelSelection", "LevelSelected", 1);
}

platform::Sequence LevelSelection::Delay(int level) {
    co_await platform::seconds(0.3);
    // A press on a locked level during the wait must not hand that level to the gameplay scene.
    SelectedLevel = level;
    LoadScreen->setActive(true);
}

void LevelSelection::ShowRewardedAd() {
    if (platform::isOnline(platform::services().device->reachability())) {
        if (MobAdsNetwork::instance)
            MobAdsNetwork::instance->ShowRewardedAd({this, [this] { RewardGiven(); }},
                                                    {this, [this] { RewardFailed(); }});
        else
            RewardFailed();
    } else {
        NoInternet->setActive(true);
    }
    WatchAd->setActive(true);
}

void LevelSelection::RewardGiven() {
    Analytics::rewardGivenToUser("LevelSelection", SelectedLevel);
    startSequence(SkipLevel());
    WatchAd->setActive(false);
}

platform::Sequence LevelSelection::SkipLevel() {
    co_await platform::endOfFrame();
    // A damaged store (a negative value) counts as nothing stored, so the reward still opens level 2.
    int stored = std::max(prefs().getInt(prefkeys::kOpenLevels), 0);
    int unlocked;
    // With 3 stored and level 4 pressed, 4 is unlocked. With nothing stored, level 1 is already
    // open, so a press on level 2 fails this test and is handled by the next branch. Other
    // combinations, such as 3 stored and level 6 pressed, leave the store unchanged.
    if (stored + 1 == SelectedLevel) {
        unlocked = SelectedLevel;
    } else if (stored == 0) {
        unlocked = 2;
    } else {
        OpenLevels = storedOpenLevels();
        co_return;
    }
    prefs().setInt(prefkeys::kOpenLevels, unlocked);
    // lockOverlay uses level - 1 as an index into the 15 buttons, so a number outside 1 to 15 must
    // not reach it.
    if (unlocked >= 1 && unlocked <= kLevelCount) lockOverlay(unlocked)->setActive(false);
    OpenLevels = storedOpenLevels();
}

void LevelSelection::RewardFailed() {
    Analytics::rewardedVideoFailed("LevelSelection", SelectedLevel);
    NoAds->setActive(true);
}

void LevelSelection::BackBtn() {
    platform::SceneManager::loadScene(scenes::kMainMenu);
}
