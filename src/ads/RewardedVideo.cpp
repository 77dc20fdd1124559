/*
 * Loads one rewarded ad for the whole process and writes its events to the log. The first start
 * sets the static flag and runs loadLater, which waits and then calls CreateAndLoadRewardedAd;
 * that creates the ad, subscribes the handlers and only then requests the load. ShowRewardedAd
 * works on the shared pointer, so it can be called on another instance than the one that loaded.
 */
#include "ads/RewardedVideo.h"

#include "ads/MobAdsNetwork.h"
#include "platform/Log.h"
#include "platform/Services.h"

std::string RewardedVideo::NetworkRewardedVideoID = MobAdsNetwork::kTestRewardedId;
std::shared_ptr<platform::RewardedAd> RewardedVideo::rewardedAd;
bool RewardedVideo::FirstTimeFlag = false;
std::string RewardedVideo::RewardedInterstitialFinal;
std::string RewardedVideo::adUnitId;

void RewardedVideo::resetProcessState() {
    NetworkRewardedVideoID = MobAdsNetwork::kTestRewardedId;
    rewardedAd.reset();
    FirstTimeFlag = false;
    RewardedInterstitialFinal.clear();
    adUnitId.clear();
}

void RewardedVideo::start() {
    if (FirstTimeFlag) return;
    // Set before the wait, so an instance that starts during that second does not load another ad.
    FirstTimeFlag = true;
    // The identifier is fixed here; changing NetworkRewardedVideoID later has no effect on loads
    // until resetProcessState allows a new first start.
    RewardedInterstitialFinal = NetworkRewardedVideoID;
    startSequence(loadLater());
}

platform::Sequence RewardedVideo::loadLater() {
    co_await platform::seconds(1);
    CreateAndLoadRewardedAd();
}

void RewardedVideo::CreateAndLoadRewardedAd() {
    adUnitId = RewardedInterstitialFinal;
    rewardedAd = platform::services().ads->createRewarded(adUnitId);
    // The handlers only log, so they keep the screen by value and stay safe once this object is gone.
    ActiveScene screen = activeScene;
    rewardedAd->onAdLoaded.subscribe([] { platform::log::info("RewardedAdLoaded event received"); });
    rewardedAd->onAdOpening.subscribe([] { platform::log::info("RewardedAdOpening event received"); });
    rewardedAd->onAdFailedToShow.subscribe([](const platform::AdError& error) {
        platform::log::info("RewardedAdFailedToShow event received with message: " + error.message);
    });
    // screen was copied when the ad was created, so changing activeScene afterwards does not alter
    // the line logged.
    rewardedAd->onUserEarnedReward.subscribe([screen](const platform::Reward&) {
        switch (screen) {
            case ActiveScene::MainMenu:
                platform::log::info("onSuccess: MM");
                break;
            case ActiveScene::Selection:
                platform::log::info("onSuccess: SS");
                break;
            case ActiveScene::Level:
                platform::log::info("onSuccess: LS");
                break;
            case ActiveScene::Gameplay:
                platform::log::info("onSuccess: GP");
                break;
        }
    });
    rewardedAd->onAdClosed.subscribe([] { platform::log::info("RewardedAdClosed event received"); });
    rewardedAd->loadAd(platform::AdRequestBuilder().addKeyword("game").build());
}

void RewardedVideo::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded())
        rewardedAd->show();
    else
        platform::log::info("Rewarded ad is not ready yet");
}
