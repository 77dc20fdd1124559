/*
 * Settles a finished mission once, in start, using a completion count that levelManager keeps
 * outside this panel.
 */
#include "frontend/LevlCom.h"

#include "ads/MobAdsNetwork.h"
#include "analytics/Analytics.h"
#include "frontend/LevelSelection.h"
#include "frontend/PrefKeys.h"
#include "mission/levelManager.h"
#include "platform/Device.h"
#include "platform/Services.h"

namespace {
constexpr int kCompletionsPerRateRequest = 3;
constexpr int kLastLevel = 15;
}  // namespace

void LevlCom::start() {
    auto& prefs = *platform::services().prefs;
    Analytics::LogLevelComplete(LevelSelection::SelectedLevel);
    MotorBike->setActive(false);
    GamePlayBGM->setActive(false);
    levelManager::levelCompCount += 1;
    // The count goes back to 0 only when the request is shown. A request on level 15 therefore
    // also restarts the count, and three more completions are needed for the next one by count.
    if (prefs.getInt(prefkeys::kIsRated) == 0 &&
        (levelManager::levelCompCount == kCompletionsPerRateRequest ||
         LevelSelection::SelectedLevel == kLastLevel)) {
        levelManager::levelCompCount = 0;
        RateUs->setActive(true);
    }
    if (prefkeys::isOn(prefs.getString(prefkeys::kViber))) platform::services().device->vibrate();
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}
