/*
 * Hands out ad objects that accept every call and raise no event, so a caller can hold and use
 * them without a null check, and works out the rectangle of a smart banner. Code that waits for
 * isLoaded before showing an ad never gets to show one here.
 */
#include "platform/AdNetwork.h"

#include <algorithm>

namespace platform {

namespace {

// The do-nothing network's ads: loads never finish, shows do nothing.
class NullBanner : public BannerView {
public:
    void loadAd(const AdRequest&) override {}
    void show() override {}
    void hide() override {}
    void destroy() override {}
};

class NullInterstitial : public InterstitialAd {
public:
    void loadAd(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
    void destroy() override {}
};

class NullRewarded : public RewardedAd {
public:
    void loadAd(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
};

}  // namespace

std::shared_ptr<BannerView> AdNetwork::createBanner(const std::string&, AdSize, AdPosition) {
    return std::make_shared<NullBanner>();
}

std::shared_ptr<InterstitialAd> AdNetwork::createInterstitial(const std::string&) {
    return std::make_shared<NullInterstitial>();
}

std::shared_ptr<RewardedAd> AdNetwork::createRewarded(const std::string&) {
    return std::make_shared<NullRewarded>();
}

AdArea AdNetwork::smartBannerArea(float screenWidth, float screenHeight, AdPosition position) {
    float unit = screenHeight / 1080.f;
    // On 1920 by 1080 the strip is 960 by 120 at x 480; on 720 by 1280 the width is capped at 720,
    // so x is 0.
    float w = std::min(960.f * unit, screenWidth), h = 120.f * unit;
    float y = position == AdPosition::Bottom ? screenHeight - h : 0;
    return {(screenWidth - w) * 0.5f, y, w, h};
}

}  // namespace platform
