/*
 * Runs banner, interstitial and rewarded ads from one surviving manager, with the ads themselves
 * held in static pointers. awake claims the instance, InitializeAds starts the network, and the
 * completion callback sets initialized and requests the ad kinds that are switched on. After that
 * the network's events carry the control: when a full-screen ad closes, its handlers are
 * unsubscribed and the next ad is loaded. Handlers pass through guarded, because the ads can
 * report events after the manager is destroyed. The wanted banner state is kept in statusOfBanner
 * and applied once a banner has loaded.
 */
#include "ads/MobAdsNetwork.h"

#include "ads/RewardedVideo.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"

MobAdsNetwork* MobAdsNetwork::instance = nullptr;
std::shared_ptr<platform::BannerView> MobAdsNetwork::bannerView;
std::shared_ptr<platform::InterstitialAd> MobAdsNetwork::interstitial;
std::shared_ptr<platform::RewardedAd> MobAdsNetwork::rewardedAd;
bool MobAdsNetwork::isBannerCreated = false;

namespace {

bool online() {
    return platform::isOnline(platform::services().device->reachability());
}

platform::AdNetwork& network() {
    return *platform::services().ads;
}

// Subscribes `handler` to `event` and returns the matching unsubscribe, which does nothing once the ad is
// gone.
template <class Ad, class Event, class Handler>
std::function<void()> subscribe(const std::shared_ptr<Ad>& ad, Event Ad::*event, Handler handler) {
    int id = ((*ad).*event).subscribe(std::move(handler));
    // The undo holds the ad weakly, so a stored subscription does not keep a replaced ad alive.
    std::weak_ptr<Ad> weak = ad;
    return [weak, event, id] {
        if (auto a = weak.lock()) ((*a).*event).unsubscribe(id);
    };
}

}  // namespace

void MobAdsNetwork::Callback::operator()() const {
    // Calling an empty std::function would throw, so a default-built callback, such as failAction
    // before the first request, has to stop here.
    if (dropped()) return;
    // A copy runs: the action may ask for another rewarded ad, which replaces the stored callbacks.
    auto run = action;
    run();
}

// Clearing the list means a second drop finds nothing to undo, as when a failed load is followed
// by the next LoadInterstitial.
void MobAdsNetwork::Subscriptions::drop() {
    for (auto& u : undo) u();
    undo.clear();
}

void MobAdsNetwork::resetProcessState() {
    instance = nullptr;
    bannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
    isBannerCreated = false;
    RewardedVideo::resetProcessState();
}

template <class... Args>
std::function<void(Args...)> MobAdsNetwork::guarded(void (MobAdsNetwork::*handler)(Args...)) {
    // The network's ads are process-wide and may outlive this manager (tests, engine teardown).
    std::weak_ptr<const bool> alive = lifeToken();
    // this is captured as a raw pointer, so the token must be tested before the handler is called
    // through it.
    return [this, alive, handler](Args... args) {
        if (!alive.expired()) (this->*handler)(args...);
    };
}

void MobAdsNetwork::awake() {
    if (instance) {
        // This object may be gone after the call, so none of its members may be touched before
        // returning. survivor is still false here, which makes the copy's onDestroy leave the
        // instance alone.
        platform::destroyImmediate(&gameObject());
        return;
    }
    instance = this;
    survivor = true;
    platform::dontDestroyOnLoad(&gameObject());
}

// Only checks and logs the package name; initialisation waits for a call to InitializeAds.
void MobAdsNetwork::start() {
    if (instance != this || initialized) return;
    if (PackageName.empty())
        platform::log::error("Enter a valid package name in inspector view!");
    else
        platform::log::info("Package Name IS :" + PackageName);
}

void MobAdsNetwork::onDestroy() {
    // The ads stay with the process; only the pointer to this object must not dangle.
    if (survivor && instance == this) instance = nullptr;
}

// --- initialisation -------------------------------------------------------------------------------------

void MobAdsNetwork::InitializeAds() {
    if (initialized) return;
    if (online()) {
        std::weak_ptr<const bool> alive = lifeToken();
        network().initialize([this, alive](const platform::AdInitializationStatus&) {
            if (!alive.expired()) onInitializationComplete();
        });
        network().setiOSAppPauseOnBackground(true);
        return;
    }
    // While offline, the sequence calls InitializeAds again after 5 s, and that call starts
    // another wait if there is still no connection. If the connection returns 12 s after the first
    // call, the attempt at about 15 s reaches the network.
    startSequence(InitializeWithTimeDelay());
}

void MobAdsNetwork::onInitializationComplete() {
    // Set before any request, because ShowBanner, which HandleAdLoaded calls, does nothing while
    // this is false.
    initialized = true;
    if (intersitialUsed) LoadInterstitial(0);
    if (bannerUsed) RequestBanner();
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    // LoadInterstitial(0) takes the first unit without moving the counter, so the counter is lined
    // up with it here. With three identifiers the following loads take index 1, then 2, then 0.
    interstitialCounter = 0;
}

platform::Sequence MobAdsNetwork::InitializeWithTimeDelay() {
    // A retry is already pending, so this sequence ends without a second timer; three offline
    // calls within 5 s lead to one retry.
    if (initializedCalled) {
        co_await platform::realSeconds(0);
        co_return;
    }
    initializedCalled = true;
    co_await platform::realSeconds(5);
    // Cleared before the call, because InitializeAds may start this sequence again. With the flag
    // still set, that new sequence would end at once and the retries would stop.
    initializedCalled = false;
    InitializeAds();
}

platform::AdRequest MobAdsNetwork::CreateAdRequest() {
    int consent = platform::services().prefs->getInt("ConsentSet");
    platform::AdRequestBuilder builder;
    builder.addKeyword("game");
    // Unless ConsentSet is exactly 1, the request carries npa=1, which asks Google's network for
    // non-personalised ads. The preference is read for each request, so a change applies from the
    // next ad loaded.
    if (consent != 1) builder.addExtra("npa", "1");
    return builder.build();
}

// --- banner -----------------------------------------------------------------------------------------------

void MobAdsNetwork::RequestBanner() {
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    bannerView = network().createBanner(BannerID, platform::AdSize::SmartBanner, platform::AdPosition::Top);
    bannerView->onAdLoaded.subscribe(guarded(&MobAdsNetwork::HandleAdLoaded));
    bannerView->onAdFailedToLoad.subscribe(guarded(&MobAdsNetwork::HandleAdFailedToLoad));
    bannerView->onAdOpening.subscribe(guarded(&MobAdsNetwork::HandleAdOpened));
    bannerView->onAdClosed.subscribe(guarded(&MobAdsNetwork::HandleAdClosed));
    bannerView->loadAd(CreateAdRequest());
    // Set while the banner is still loading, so a ShowBanner in the meantime neither requests nor
    // shows it again.
    isBannerCreated = true;
}

void MobAdsNetwork::ShowBanner() {
    statusOfBanner = BannerStatus::Show;
    if (!initialized) return;
    // A missing view is requested even if bannerUsed is false, since that flag only governs the
    // request made at initialisation.
    if (!bannerView) {
        RequestBanner();
    } else if (!isBannerCreated) {
        isBannerCreated = true;
        bannerView->show();
    }
}

void MobAdsNetwork::HideBanner() {
    // Recorded even when there is nothing to hide yet: after a call before initialisation,
    // HandleAdLoaded hides the banner once it has loaded.
    statusOfBanner = BannerStatus::Hide;
    if (initialized && isBannerCreated) {
        isBannerCreated = false;
        bannerView->hide();
    }
}

void MobAdsNetwork::HandleAdLoaded() {
    platform::log::info("HandleAdLoaded event received");
    if (statusOfBanner == BannerStatus::Hide) {
        if (bannerView) bannerView->hide();
        isBannerCreated = false;
    } else {
        isBannerCreated = true;
        ShowBanner();
    }
}

void MobAdsNetwork::HandleAdFailedToLoad(const platform::AdError& error) {
    platform::log::info("HandleFailedToReceiveAd event received with message: " + error.toString());
}

void MobAdsNetwork::HandleAdOpened() {
    platform::log::info("HandleAdOpened event received");
}

void MobAdsNetwork::HandleAdClosed() {
    platform::log::info("HandleAdClosed event received");
}

// --- interstitials ----------------------------------------------------------------------------------------

void MobAdsNetwork::LoadInterstitial(int id) {
    // Without identifiers the rotation has nothing to turn to; asking again would recurse for ever.
    if (InterstitialIds.empty()) {
        if (!warnedNoInterstitials)
            platform::log::error("No interstitial unit identifiers set; interstitials are off");
        warnedNoInterstitials = true;
        return;
    }
    // An index outside the list falls back to the rotation, which passes an index inside it, so
    // the two overloads do not keep calling each other. With two identifiers and the counter at 0,
    // id 5 loads index 1.
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
        LoadInterstitial();
        return;
    }
    if (interstitial) {
        // Unsubscribing comes first so that nothing the old ad reports while being destroyed can
        // reach HandleInterstitialClosed and start another load.
        removeInterstitialEvents();
        interstitial->destroy();
    }
    interstitial = network().createInterstitial(InterstitialIds[static_cast<size_t>(id)]);
    using platform::InterstitialAd;
    // Assignment discards earlier undo entries without running them, so those of the previous ad
    // must have been run above.
    interstitialEvents.undo = {
        subscribe(interstitial, &InterstitialAd::onAdLoaded,
                  guarded(&MobAdsNetwork::HandleInterstitialLoaded)),
        subscribe(interstitial, &InterstitialAd::onAdFailedToLoad,
                  guarded(&MobAdsNetwork::HandleInterstitialFailedToLoad)),
        subscribe(interstitial, &InterstitialAd::onAdOpening,
                  guarded(&MobAdsNetwork::HandleInterstitialOpened)),
        subscribe(interstitial, &InterstitialAd::onAdClosed,
                  guarded(&MobAdsNetwork::HandleInterstitialClosed)),
    };
    interstitial->loadAd(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
    if (InterstitialIds.empty()) {
        LoadInterstitial(0);  // logs and stops
        return;
    }
    // The counter begins at -1, so a call made before initialisation completes takes index 0.
    ++interstitialCounter;
    if (interstitialCounter < static_cast<std::int32_t>(InterstitialIds.size())) {
        LoadInterstitial(interstitialCounter);
    } else {
        interstitialCounter = 0;
        LoadInterstitial(0);
    }
}

void MobAdsNetwork::ShowInterstitial() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
    } else if (online() && initialized) {
        // This only prepares an ad for a later call, since HandleInterstitialLoaded does not show
        // it.
        LoadInterstitial();
    }
}

void MobAdsNetwork::removeInterstitialEvents() {
    interstitialEvents.drop();
}

void MobAdsNetwork::HandleInterstitialLoaded() {
    platform::log::info("HandleInterstitialLoaded event received");
}

void MobAdsNetwork::HandleInterstitialFailedToLoad(const platform::AdError& error) {
    platform::log::info("HandleInterstitialFailedToLoad event received with message: " + error.toString());
    // No reload starts here; the next ShowInterstitial that finds no loaded ad moves the rotation
    // on, provided the device is online.
    removeInterstitialEvents();
}

void MobAdsNetwork::HandleInterstitialOpened() {
    platform::log::info("HandleInterstitialOpened event received");
}

void MobAdsNetwork::HandleInterstitialClosed() {
    platform::log::info("HandleInterstitialClosed event received");
    removeInterstitialEvents();
    LoadInterstitial();
}

// --- rewarded ---------------------------------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    // The previous ad is dropped, not destroyed; handlers still on it stay there.
    rewardedAd = network().createRewarded(RewardedVideoId);
    using platform::RewardedAd;
    rewardedEvents.undo = {
        subscribe(rewardedAd, &RewardedAd::onAdLoaded, guarded(&MobAdsNetwork::HandleRewardedAdLoaded)),
        subscribe(rewardedAd, &RewardedAd::onAdOpening, guarded(&MobAdsNetwork::HandleRewardedAdOpening)),
        subscribe(rewardedAd, &RewardedAd::onAdFailedToShow,
                  guarded(&MobAdsNetwork::HandleRewardedAdFailedToShow)),
        subscribe(rewardedAd, &RewardedAd::onUserEarnedReward,
                  guarded(&MobAdsNetwork::HandleUserEarnedReward)),
        subscribe(rewardedAd, &RewardedAd::onAdClosed, guarded(&MobAdsNetwork::HandleRewardedAdClosed)),
    };
    rewardedAd->loadAd(CreateAdRequest());
}

void MobAdsNetwork::RemoveRewardedEvents() {
    rewardedEvents.drop();
}

void MobAdsNetwork::ShowRewardedAd(Callback success, Callback fail) {
    successAction = std::move(success);
    failAction = std::move(fail);
    bool mayLoad = online() && initialized && rewardedAdUsed;
    // With no ad to show, the caller hears of failure at once, even though a new ad may have
    // started loading for the next attempt.
    if (!rewardedAd) {
        if (mayLoad) CreateAndLoadRewardedAd();
        failAction();
        return;
    }
    if (rewardedAd->isLoaded()) {
        // Neither callback runs here. The outcome comes through HandleUserEarnedReward or
        // HandleRewardedAdFailedToShow, and a video closed before its reward is earned runs
        // neither.
        rewardedAd->show();
        return;
    }
    // Load failures of rewarded ads are not subscribed to, so an ad that never loaded is replaced
    // here, on the next request.
    if (mayLoad) CreateAndLoadRewardedAd();
    failAction();
    platform::log::info("Rewarded ad is not ready yet");
}

// Unlike the overload with callbacks, this one neither starts a load nor runs failAction when no
// ad is ready.
void MobAdsNetwork::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded())
        rewardedAd->show();
    else
        platform::log::info("Rewarded ad is not ready yet");
}

void MobAdsNetwork::HandleRewardedAdLoaded() {
    platform::log::info("RewardedAdLoaded event received");
}

void MobAdsNetwork::HandleRewardedAdOpening() {
    platform::log::info("RewardedAdOpening event received");
}

void MobAdsNetwork::HandleRewardedAdFailedToShow(const platform::AdError& error) {
    // Must come before CreateAndLoadRewardedAd, which overwrites the undo list; run afterwards, it
    // would detach the handlers of the new ad instead.
    RemoveRewardedEvents();
    failAction();
    CreateAndLoadRewardedAd();
    platform::log::info("RewardedAdFailedToShow event received with message: " + error.message);
}

void MobAdsNetwork::HandleUserEarnedReward(const platform::Reward&) {
    successAction();
}

void MobAdsNetwork::HandleRewardedAdClosed() {
    RemoveRewardedEvents();
    CreateAndLoadRewardedAd();
    platform::log::info("RewardedAdClosed event received");
}

// --- rating -----------------------------------------------------------------------------------------------

void MobAdsNetwork::RateUs() {
    // The market scheme opens the store listing on Android whose id equals PackageName.
    platform::services().device->openUrl("market://details?id=" + PackageName);
}
