/*
 * Drives simulated ads from a frame counter and a queue of delayed callbacks. A show or close
 * changes state at once but posts its event, which update() fires in a later call; the reward is
 * raised directly there, when the clock reaches the end of the video. The network owns the Core,
 * the ads point back to it weakly, and queued callbacks keep their ads alive until they fire.
 * update() has to run every frame, or no load is answered and no event arrives.
 */
#include "platform/adsdk/SimulatedAdNetwork.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Time.h"

namespace platform::adsdk {

namespace {
// One table per enum serves both directions; a value missing from it reads as the first entry.
template <typename E>
using Named = std::pair<E, const char*>;

constexpr Named<FillMode> kFillModeNames[]{
    {FillMode::Fill, "fill"},
    {FillMode::NoFill, "nofill"},
    {FillMode::FailToShow, "fail-to-show"},
    {FillMode::Slow, "slow"},
};

constexpr Named<AdFormat> kAdFormatNames[]{
    {AdFormat::Banner, "banner"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
};

template <typename E, size_t N>
const char* nameIn(const Named<E> (&table)[N], E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return table[0].second;
}
}  // namespace

std::optional<FillMode> parseFillMode(const std::string& name) {
    for (const auto& [mode, text] : kFillModeNames)
        if (name == text) return mode;
    return std::nullopt;
}

const char* toString(FillMode mode) {
    return nameIn(kFillModeNames, mode);
}

const char* toString(AdFormat format) {
    return nameIn(kAdFormatNames, format);
}

SimulatedAdConfig SimulatedAdConfig::fromSettings() {
    return fromSettings(SimulatedAdConfig{});
}

SimulatedAdConfig SimulatedAdConfig::fromSettings(const SimulatedAdConfig& defaults) {
    SimulatedAdConfig d = defaults;
    // The default's own name is the fallback text, so a missing setting parses back to the same
    // mode: a Slow default reads as "slow" and stays Slow.
    std::string fillName = settings::getString("ads.fill", toString(d.fill));
    if (auto mode = parseFillMode(fillName))
        d.fill = *mode;
    else
        log::info("Unknown ad fill mode \"" + fillName + "\"; using " + toString(d.fill));
    // Frame counts below 1 become 1, because no answer can come before the next update.
    d.initFrames = std::max(1, settings::getInt("ads.initFrames", d.initFrames));
    d.loadFrames = std::max(1, settings::getInt("ads.loadFrames", d.loadFrames));
    d.slowLoadFrames = std::max(1, settings::getInt("ads.slowLoadFrames", d.slowLoadFrames));
    d.videoSeconds = std::max(0.0, settings::getDouble("ads.videoSeconds", d.videoSeconds));
    d.autoCompleteSeconds = settings::getDouble("ads.autoCompleteSeconds", d.autoCompleteSeconds);
    return d;
}

namespace {
const AdError kNoFill{3, "No fill."};
const AdError kFailedToShow{1, "The ad failed to show."};
const AdError kAlreadyShowing{2, "Another ad is already showing."};
}  // namespace

class FullScreenAd;

// The network's state, shared with every ad it created.
class SimulatedAdNetwork::Core {
public:
    SimulatedAdConfig cfg;
    std::function<double()> clock;
    std::vector<RecordedRequest> recorded;
    // Indexed by AdFormat, so its length must cover the enum; the banner slot stays 0 because only
    // putUp() counts.
    std::array<int, 3> shown{};
    long frame = 0;  // update() calls so far

    struct Posted {
        long due;
        std::function<void()> fire;
    };
    // Kept in posting order, so an ad shown and closed within one frame still raises opening
    // before closed.
    std::vector<Posted> queue;

    // Runs `fire` in the update() call `frames` calls from now (at least the next one).
    void post(int frames, std::function<void()> fire) {
        // With frame at 10, a delay of 3 is due at 13 and runs in the third update() from now.
        queue.push_back({frame + std::max(frames, 1), std::move(fire)});
    }

    int loadDelay() const { return cfg.fill == FillMode::Slow ? cfg.slowLoadFrames : cfg.loadFrames; }

    // Records a load request and answers it after the load delay: filled (the ad's filled(), then its loaded
    // event) or failed with no fill. A later load of the same ad, or its destruction, makes the answer stale.
    template <class Ad>
    void answerLoad(std::shared_ptr<Ad> ad, AdFormat format, const AdRequest& request) {
        recorded.push_back({format, ad->unit, request});
        // Two quick loads get numbers 1 and 2; the first answer finds loads at 2 and drops out, so
        // only the second raises an event.
        long generation = ++ad->loads;
        // Outcome and delay are fixed when the load is asked for, so a later change of fill mode
        // leaves pending loads alone. FailToShow still fills, as it fails only at show().
        bool fills = cfg.fill != FillMode::NoFill;
        post(loadDelay(), [ad, generation, fills] {
            if (generation != ad->loads) return;
            if constexpr (requires { ad->destroyed; }) {
                if (ad->destroyed) return;  // rewarded ads have no destroy
            }
            if (!fills) {
                ad->onAdFailedToLoad.raise(kNoFill);
                return;
            }
            // State changes before the event, so an onAdLoaded handler can call show() straight
            // away.
            ad->filled();
            ad->onAdLoaded.raise();
        });
    }

    // Banners that exist (weak: the game decides when they go).
    std::vector<std::weak_ptr<class SimBanner>> banners;

    // The full-screen ad now up, held until it closes.
    std::shared_ptr<FullScreenAd> current;
    // This and the fields down to rewardGranted describe current and mean nothing while it is
    // empty; closing leaves their old values in place.
    AdFormat currentFormat = AdFormat::Interstitial;
    std::string currentUnit;
    double shownAt = 0;
    bool rewardGranted = false;

    double now() const { return clock(); }
    // Makes `ad` the full-screen ad now up, counts it as shown and raises its opening on the next update.
    void putUp(std::shared_ptr<FullScreenAd> ad, AdFormat format, const std::string& unit);
    void closeCurrent();
};

// Shared behaviour of the interstitial and the rewarded ad.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual void raiseOpening() = 0;
    virtual void raiseClosed() = 0;
    virtual void raiseReward() {}
};

class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::weak_ptr<SimulatedAdNetwork::Core> core, std::string unit, AdPosition position)
        : core(std::move(core)), unit(std::move(unit)), position(position) {}

    // Leaves loaded as it is, unlike the full-screen ads, so a banner already on screen stays
    // there while a new load runs, and also if that load fails.
    void loadAd(const AdRequest& request) override {
        auto c = core.lock();
        if (!c || destroyed) return;
        c->answerLoad(shared_from_this(), AdFormat::Banner, request);
    }
    void filled() {
        loaded = true;
        shownFlag = true;  // a banner that finishes loading shows itself
    }
    void show() override {
        if (!destroyed) shownFlag = true;
    }
    void hide() override { shownFlag = false; }
    void destroy() override {
        destroyed = true;
        shownFlag = false;
    }

    bool visible() const { return loaded && shownFlag && !destroyed; }

    // Weak because the Core holds ads strongly, in current and in queued callbacks; a strong
    // pointer back would form a cycle.
    std::weak_ptr<SimulatedAdNetwork::Core> core;
    std::string unit;
    AdPosition position;
    bool loaded = false;
    bool shownFlag = true;
    bool destroyed = false;
    long loads = 0;
};

class SimInterstitial : public InterstitialAd,
                        public FullScreenAd,
                        public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(std::weak_ptr<SimulatedAdNetwork::Core> core, std::string unit)
        : core(std::move(core)), unit(std::move(unit)) {}

    void loadAd(const AdRequest& request) override {
        auto c = core.lock();
        if (!c || destroyed) return;
        loaded = false;
        c->answerLoad(shared_from_this(), AdFormat::Interstitial, request);
    }
    void filled() { loaded = true; }
    bool isLoaded() const override { return loaded && !destroyed; }
    // Returns without an event when the ad is unloaded, destroyed or blocked by another one on
    // screen. A blocked ad stays loaded and can be shown later.
    void show() override {
        auto c = core.lock();
        if (!c || !isLoaded() || c->current) return;
        loaded = false;                                   // an ad is shown once
        if (c->cfg.fill == FillMode::FailToShow) return;  // this format has no failed-to-show event
        c->putUp(shared_from_this(), AdFormat::Interstitial, unit);
    }
    // Taking down the ad on screen this way raises no closed event, as it bypasses closeCurrent().
    void destroy() override {
        destroyed = true;
        loaded = false;
        if (auto c = core.lock(); c && c->current.get() == static_cast<FullScreenAd*>(this))
            c->current.reset();
    }

    void raiseOpening() override { onAdOpening.raise(); }
    void raiseClosed() override { onAdClosed.raise(); }

    std::weak_ptr<SimulatedAdNetwork::Core> core;
    std::string unit;
    bool loaded = false;
    bool destroyed = false;
    long loads = 0;
};

class SimRewarded : public RewardedAd, public FullScreenAd, public std::enable_shared_from_this<SimRewarded> {
public:
    SimRewarded(std::weak_ptr<SimulatedAdNetwork::Core> core, std::string unit)
        : core(std::move(core)), unit(std::move(unit)) {}

    void loadAd(const AdRequest& request) override {
        auto c = core.lock();
        if (!c) return;
        loaded = false;
        c->answerLoad(shared_from_this(), AdFormat::Rewarded, request);
    }
    void filled() { loaded = true; }
    bool isLoaded() const override { return loaded; }
    void show() override {
        auto c = core.lock();
        if (!c) return;
        auto self = shared_from_this();
        if (!loaded || c->current || c->cfg.fill == FillMode::FailToShow) {
            // An ad already on screen decides the error first, even if this one is not loaded
            // either.
            const AdError& error = c->current ? kAlreadyShowing : kFailedToShow;
            loaded = false;
            c->post(1, [self, error] { self->onAdFailedToShow.raise(error); });
            return;
        }
        loaded = false;
        c->putUp(self, AdFormat::Rewarded, unit);
    }

    void raiseOpening() override { onAdOpening.raise(); }
    void raiseClosed() override { onAdClosed.raise(); }
    void raiseReward() override { onUserEarnedReward.raise(Reward{}); }

    std::weak_ptr<SimulatedAdNetwork::Core> core;
    std::string unit;
    bool loaded = false;
    long loads = 0;
};

// Callers check that current is empty, since it is overwritten here. The clock starts now although
// opening comes one update later, so videoSeconds counts from the show() call.
void SimulatedAdNetwork::Core::putUp(std::shared_ptr<FullScreenAd> ad, AdFormat format,
                                     const std::string& unit) {
    current = ad;
    currentFormat = format;
    currentUnit = unit;
    shownAt = now();
    rewardGranted = false;
    ++shown[static_cast<size_t>(format)];
    post(1, [ad = std::move(ad)] { ad->raiseOpening(); });
}

// current empties at once, so another ad can go up before this one's closed event arrives; the
// callback holds the closing ad until then. A second press finds nothing to close.
void SimulatedAdNetwork::Core::closeCurrent() {
    if (!current) return;
    auto closing = std::move(current);
    current.reset();
    post(1, [closing] { closing->raiseClosed(); });
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig config, std::function<double()> clock)
    : core(std::make_shared<Core>()) {
    core->cfg = config;
    // Calling an empty std::function throws, so the engine's real time fills in when no clock is
    // given.
    core->clock = clock ? std::move(clock) : [] { return Time::realtimeSinceStartup(); };
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

SimulatedAdConfig& SimulatedAdNetwork::config() {
    return core->cfg;
}
const std::vector<RecordedRequest>& SimulatedAdNetwork::requests() const {
    return core->recorded;
}
int SimulatedAdNetwork::shownCount(AdFormat format) const {
    return core->shown[static_cast<size_t>(format)];
}
bool SimulatedAdNetwork::fullScreenShowing() const {
    return core->current != nullptr;
}

void SimulatedAdNetwork::initialize(std::function<void(const AdInitializationStatus&)> completion) {
    ++initCalls;
    if (!completion) return;
    core->post(core->cfg.initFrames,
               [completion = std::move(completion)] { completion(AdInitializationStatus{}); });
}

std::shared_ptr<BannerView> SimulatedAdNetwork::createBanner(const std::string& unitId, AdSize,
                                                             AdPosition position) {
    auto banner = std::make_shared<SimBanner>(core, unitId, position);
    // Dropping expired entries here stops the list growing with every banner made. New ones go to
    // the back, so the reverse walks meet the newest first.
    std::erase_if(core->banners, [](const auto& w) { return w.expired(); });
    core->banners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::createInterstitial(const std::string& unitId) {
    return std::make_shared<SimInterstitial>(core, unitId);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::createRewarded(const std::string& unitId) {
    return std::make_shared<SimRewarded>(core, unitId);
}

AdDisplay SimulatedAdNetwork::display() const {
    AdDisplay d;
    for (auto it = core->banners.rbegin(); it != core->banners.rend(); ++it) {
        if (auto b = it->lock(); b && b->visible()) {
            d.bannerVisible = true;
            d.bannerPosition = b->position;
            d.bannerUnit = b->unit;
            break;
        }
    }
    if (core->current) {
        bool rewarded = core->currentFormat == AdFormat::Rewarded;
        d.fullScreen = rewarded ? AdDisplay::FullScreen::Rewarded : AdDisplay::FullScreen::Interstitial;
        d.fullScreenUnit = core->currentUnit;
        d.closable = true;
        if (rewarded) {
            d.videoSeconds = core->cfg.videoSeconds;
            // Capped at the video's length: 7 seconds into a 5 second video it reads 5.
            d.watchedSeconds = std::min(core->now() - core->shownAt, core->cfg.videoSeconds);
            d.rewardGranted = core->rewardGranted;
        }
    }
    return d;
}

// Counts a banner that is hidden or still loading, unlike display(), so the area does not come and
// go with visibility.
AdArea SimulatedAdNetwork::bannerArea(float screenWidth, float screenHeight) const {
    for (auto it = core->banners.rbegin(); it != core->banners.rend(); ++it) {
        auto b = it->lock();
        if (b && !b->destroyed) return smartBannerArea(screenWidth, screenHeight, b->position);
    }
    return {};
}

void SimulatedAdNetwork::pressClose() {
    core->closeCurrent();
}

// Only the newest visible banner reacts. Both events are posted now, so closed still follows if
// the banner is hidden in between.
void SimulatedAdNetwork::pressBanner() {
    for (auto it = core->banners.rbegin(); it != core->banners.rend(); ++it) {
        if (auto b = it->lock(); b && b->visible()) {
            core->post(1, [b] { b->onAdOpening.raise(); });
            core->post(2, [b] { b->onAdClosed.raise(); });
            return;
        }
    }
}

void SimulatedAdNetwork::update() {
    Core& c = *core;
    ++c.frame;
    // Events posted by the handlers that run now wait for a later update.
    std::vector<Core::Posted> due;
    std::vector<Core::Posted> later;
    // The queue is split before anything fires, so a handler can call post() without disturbing
    // the loop over due.
    for (auto& p : c.queue) (p.due <= c.frame ? due : later).push_back(std::move(p));
    c.queue = std::move(later);
    for (auto& p : due) p.fire();

    if (c.current) {
        double elapsed = c.now() - c.shownAt;
        if (c.currentFormat == AdFormat::Rewarded && !c.rewardGranted && elapsed >= c.cfg.videoSeconds) {
            // Set before the event, so display() already reports the reward as granted inside the
            // handler.
            c.rewardGranted = true;
            c.current->raiseReward();
        }
        // A rewarded ad waits for its reward: with autoCompleteSeconds 2 and videoSeconds 5 it
        // closes at 5, an interstitial at 2.
        bool done = c.currentFormat != AdFormat::Rewarded || c.rewardGranted;
        // current is tested again because the reward handler may have closed the ad.
        if (c.current && c.cfg.autoCompleteSeconds >= 0 && done && elapsed >= c.cfg.autoCompleteSeconds)
            c.closeCurrent();
    }

    if (presenter) {
        AdDisplay now = display();
        // The presenter is called only on a change; lastPresented starts empty, so the first
        // update with a presenter gets through.
        if (!lastPresented || !(*lastPresented == now)) {
            lastPresented = now;
            presenter->present(now);
        }
    }
}

}  // namespace platform::adsdk
