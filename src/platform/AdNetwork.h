// AdNetwork: the mobile advertising SDK the ad manager talks to.
//
// Contents: ad requests and their builder; AdEvent, a subscribable event; the three ad formats (BannerView,
// InterstitialAd, RewardedAd) with their operations and events; AdDisplay and AdPresenter, what the window
// draws; AdNetwork itself. Every event is raised on the main thread from AdNetwork::update(). The simulated
// network lives in platform/adsdk; this base is the do-nothing network (initialisation never completes and
// no ad ever loads).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What one ad load asks for.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addKeyword(const std::string& keyword) {
        request.keywords.push_back(keyword);
        return *this;
    }
    AdRequestBuilder& addExtra(const std::string& key, const std::string& value) {
        request.extras[key] = value;
        return *this;
    }
    AdRequest build() const { return request; }

private:
    AdRequest request;
};

// An error carried by a failed-to-load or failed-to-show event.
struct AdError {
    int code = 0;
    std::string message;
    // "Code: 3, Message: No fill." (the string form a failed load logs).
    std::string toString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// A multicast event. Handlers are called in subscription order; a raise works on a snapshot of the list, so a
// handler may unsubscribe (itself or others) or subscribe while it runs.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    // Returns the id that unsubscribe takes.
    int subscribe(Handler handler) {
        handlers.emplace_back(++lastId, std::move(handler));
        return lastId;
    }
    void unsubscribe(int id) {
        std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
    }
    void raise(Args... args) const {
        auto snapshot = handlers;
        for (auto& h : snapshot) h.second(args...);
    }
    int handlerCount() const { return static_cast<int>(handlers.size()); }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int lastId = 0;
};

enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom };

// A banner: once loaded it is on screen until hidden or destroyed.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
};

// A full-screen ad shown until the player closes it.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    // True once the load succeeded and until the ad is shown.
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
};

// A rewarded video: earned reward is raised once the player has watched enough; closed when dismissed.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<const AdError&> onAdFailedToShow;
    AdEvent<const Reward&> onUserEarnedReward;
    AdEvent<> onAdClosed;
};

// What the network has on screen now, for the window to draw.
struct AdDisplay {
    enum class FullScreen { None, Interstitial, Rewarded };
    bool bannerVisible = false;
    AdPosition bannerPosition = AdPosition::Top;
    std::string bannerUnit;
    FullScreen fullScreen = FullScreen::None;
    std::string fullScreenUnit;
    double watchedSeconds = 0;   // rewarded: time the video has run
    double videoSeconds = 0;     // rewarded: length of the video
    bool rewardGranted = false;  // rewarded: watched long enough
    bool closable = false;       // the close button is offered
    bool operator==(const AdDisplay&) const = default;
};

// Implemented by the window: draws the banner strip and the full-screen ad. The network calls present()
// whenever the display changes; the window routes a press on its close button to AdNetwork::pressClose().
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void present(const AdDisplay& display) = 0;
};

struct AdInitializationStatus {};

// A rectangle of the screen an ad takes, in the units of the screen size it was asked for (y down).
struct AdArea {
    float x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const AdArea&) const = default;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the network; `completion` runs on the main thread once it is ready.
    // Taken by value: a network keeps it.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void initialize(std::function<void(const AdInitializationStatus&)> /*completion*/) {}
    // iOS-only: pause the app while a full-screen ad is displayed. Accepted and ignored elsewhere.
    virtual void setiOSAppPauseOnBackground(bool /*pause*/) {}

    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position);
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);
    virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId);

    // What is on screen, and the window's close button.
    virtual AdDisplay display() const { return {}; }
    // The strip the banner takes on a screen of this size while a banner exists, shown or hidden for a
    // moment (the safe area the game lays its HUD out around, so it does not jump when the banner blinks);
    // empty without a banner.
    virtual AdArea bannerArea(float /*screenWidth*/, float /*screenHeight*/) const { return {}; }
    // Where a smart banner sits: the screen's width up to 960 of every 1080 of its height (a phone's width),
    // 120 of 1080 high, centred at the top or bottom edge.
    static AdArea smartBannerArea(float screenWidth, float screenHeight, AdPosition position);
    virtual void pressClose() {}
    // A tap on the visible banner.
    virtual void pressBanner() {}
    void setPresenter(AdPresenter* p) { presenter = p; }

    // Called once per frame by the engine: advances loads and shown ads, delivers events on the main thread.
    virtual void update() {}

protected:
    AdPresenter* presenter = nullptr;
};

}  // namespace platform
