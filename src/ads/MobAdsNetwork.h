// MobAdsNetwork: the one long-lived ad manager. It initialises the ad network (retrying every 5 s of real
// time while offline), keeps at most one banner, one interstitial and one rewarded ad alive, loads the next
// full-screen ad after each is used, and offers the game six operations through MobAdsNetwork::instance.
// It sits on an object of the main menu scene and survives every scene change; a later copy is destroyed at
// once. Everything the network reports is written to the developer log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/Weak.h"

class MobAdsNetwork : public platform::Component {
public:
    enum class BannerStatus { Show = 0, Hide = 1 };

    // A rewarded-ad callback. Built as {component, [this] { ... }}: it holds the owner's life token, and once
    // the owner's object is destroyed (its scene unloaded while the ad was up) calling it does nothing.
    class Callback {
    public:
        Callback() = default;
        // Without an owner: always called.
        Callback(std::function<void()> fn) : action(std::move(fn)) {}
        template <class Owner>
        requires requires(const Owner* o) { o->lifeToken(); }
        Callback(const Owner* owner, std::function<void()> fn)
            : action(std::move(fn)), owner(owner ? owner->lifeToken() : platform::LifeToken{}), owned(true) {}

        // Runs the action unless it is empty or its owner is gone.
        void operator()() const;
        // Empty, or owned by an object that has been destroyed.
        bool dropped() const { return !action || (owned && owner.expired()); }

    private:
        std::function<void()> action;
        std::weak_ptr<const bool> owner;
        bool owned = false;
    };

    // Published test unit identifiers of the ad network (real ones come from settings).
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

    // Settings (set by the scene).
    std::string BannerID = kTestBannerId;
    std::string RewardedVideoId = kTestRewardedId;
    std::vector<std::string> InterstitialIds;  // used in rotation; the scene supplies at least one
    std::string PackageName;                   // the game's store identifier, for RateUs
    bool bannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;

    // Per-instance state.
    BannerStatus statusOfBanner = BannerStatus::Show;
    std::int32_t interstitialCounter = -1;
    bool initialized = false;
    bool initializedCalled = false;  // a delayed initialisation retry is pending
    Callback successAction;
    Callback failAction;

    // Process-wide state.
    static MobAdsNetwork* instance;
    static std::shared_ptr<platform::BannerView> bannerView;
    static std::shared_ptr<platform::InterstitialAd> interstitial;
    static std::shared_ptr<platform::RewardedAd> rewardedAd;
    static bool isBannerCreated;  // on screen, or a banner load is under way
    // Back to process start for the whole ads family (tests call it in SetUp).
    static void resetProcessState();

    // Operations the game calls.
    void InitializeAds();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    // Exactly one of the two, or neither, follows: `fail` possibly before this returns, `success` once the
    // reward is earned. Only the latest caller's pair counts.
    void ShowRewardedAd(Callback success, Callback fail);
    // Shows a loaded rewarded ad with the stored callbacks; otherwise logs that none is ready.
    void ShowRewardedAd();
    void RateUs();

    // Used inside the manager, open to other callers.
    void LoadInterstitial();
    void LoadInterstitial(int id);
    void CreateAndLoadRewardedAd();
    platform::AdRequest CreateAdRequest();
    platform::Sequence InitializeWithTimeDelay();

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    struct Subscriptions {
        std::vector<std::function<void()>> undo;
        void drop();
    };

    void RequestBanner();
    void RemoveRewardedEvents();
    void removeInterstitialEvents();
    void onInitializationComplete();
    // Wraps a handler so it does nothing once this manager's object is gone.
    template <class... Args>
    std::function<void(Args...)> guarded(void (MobAdsNetwork::*handler)(Args...));

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const platform::AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const platform::AdError& error);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const platform::AdError& error);
    void HandleUserEarnedReward(const platform::Reward& reward);
    void HandleRewardedAdClosed();

    Subscriptions interstitialEvents;
    Subscriptions rewardedEvents;
    bool survivor = false;  // this object became the instance
    bool warnedNoInterstitials = false;
};
