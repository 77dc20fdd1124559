// RewardedVideo: a standalone rewarded-video component with its own ad, apart from the ad manager's. Only
// the first instance of the process loads (1 s after it starts); the ad then serves every instance until
// the process ends, at most once. It grants nothing: it logs which screen the video was watched from.
#pragma once

#include <memory>
#include <string>

#include "platform/AdNetwork.h"
#include "platform/Component.h"
#include "platform/Sequence.h"

class RewardedVideo : public platform::Component {
public:
    enum class ActiveScene { MainMenu = 0, Selection = 1, Level = 2, Gameplay = 3 };

    ActiveScene activeScene = ActiveScene::MainMenu;

    static std::string NetworkRewardedVideoID;
    static std::shared_ptr<platform::RewardedAd> rewardedAd;
    static bool FirstTimeFlag;
    // Back to process start (MobAdsNetwork::resetProcessState calls it too).
    static void resetProcessState();

    void CreateAndLoadRewardedAd();
    // Shows the ad if it is loaded; otherwise logs that it is not ready.
    void ShowRewardedAd();

    void start() override;

private:
    platform::Sequence loadLater();

    static std::string RewardedInterstitialFinal;
    static std::string adUnitId;
};
