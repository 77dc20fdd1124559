/*
 * Passes the panel's calls on to the ad manager through MobAdsNetwork::instance, which must be set
 * by then, and counts the rewarded outcomes that come back.
 */
#include "ads/AdsCallingScript.h"

#include <string>

#include "ads/MobAdsNetwork.h"

void AdsCallingScript::InitializeAds() {
    MobAdsNetwork::instance->InitializeAds();
    // Only the text restarts: with success at 3, the next reward shows 4, not 1.
    successCount->text = "0";
    failCOunt->text = "0";
}

void AdsCallingScript::ShowIntersitial() {
    MobAdsNetwork::instance->ShowInterstitial();
}

void AdsCallingScript::ShowBanner() {
    MobAdsNetwork::instance->ShowBanner();
}

void AdsCallingScript::HideBanner() {
    MobAdsNetwork::instance->HideBanner();
}

void AdsCallingScript::ShowRewardedAd() {
    MobAdsNetwork::instance->ShowRewardedAd({this, [this] { RewardSuccessfull(); }},
                                            {this, [this] { RewardFailed(); }});
}

void AdsCallingScript::RewardSuccessfull() {
    ++success;
    successCount->text = std::to_string(success);
}

void AdsCallingScript::RewardFailed() {
    ++fails;
    failCOunt->text = std::to_string(fails);
}
