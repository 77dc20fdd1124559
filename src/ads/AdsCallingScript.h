// AdsCallingScript: the ad test panel. Its buttons drive the ad manager; two labels count the rewarded
// successes and failures seen on this panel (the counters start at 0 with the panel's object).
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/ui/Label.h"

class AdsCallingScript : public platform::Component {
public:
    std::int32_t success = 0;
    std::int32_t fails = 0;
    platform::ui::Label* successCount = nullptr;
    platform::ui::Label* failCOunt = nullptr;

    // Initialises the ad manager, then both labels read "0"; the counters keep their values.
    void InitializeAds();
    void ShowIntersitial();
    void ShowBanner();
    void HideBanner();
    // Rewarded ad with RewardSuccessfull / RewardFailed as its outcome.
    void ShowRewardedAd();
    void RewardSuccessfull();
    void RewardFailed();
};
