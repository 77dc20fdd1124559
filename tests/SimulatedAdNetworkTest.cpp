// The simulated ad network on its own: load timing per fill mode, events only from update(), headless
// completion, what the presenter is shown, and its settings.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/adsdk/SimulatedAdNetwork.h"

using namespace platform;
using namespace platform::adsdk;

namespace {

// These tests drive the network by hand, and two things move it: calls to update(), which carry
// loads forward, and the fixture's clock, which times whatever is on screen. Each test builds its
// own network with a lambda reading that clock, subscribes to the ads' events before loading, then
// steps updates and checks what arrived. The presenter here keeps a copy of every display state
// handed to it, so a test can look at the latest state or count how many were sent.
struct RecordingPresenter : AdPresenter {
    std::vector<AdDisplay> shown;
    void present(const AdDisplay& d) override { shown.push_back(d); }
};

class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings outlive a single test, so they are cleared on both sides; otherwise the values
        // set in ConfigurationComesFromSettings could leak into a neighbour.
        settings::clear();
        engine.setBuildList({[](Scene&) {}});
        engine.loadFirstScene(0);
    }
    void TearDown() override { settings::clear(); }

    // Updates until `done` or `limit` updates; returns how many it took.
    int updatesUntil(SimulatedAdNetwork& net, const std::function<bool()>& done, int limit = 1000) {
        // Counts from 1 and asks `done` only after an update, so the result includes the update
        // that satisfied it. The -1 returned at the limit can't equal an expected count.
        for (int i = 1; i <= limit; ++i) {
            net.update();
            if (done()) return i;
        }
        return -1;
    }

    Engine engine;
    // Seconds as the network sees them. They stand still until a test assigns a new value, however
    // many updates run.
    double clock = 0;
};

}  // namespace

TEST_F(SimulatedAdNetworkTest, LoadsFinishSomeFramesLaterPerFillMode) {
    struct Case {
        FillMode mode;
        int updates;
        bool loaded;
    };
    // NoFill takes the same 3 updates as Fill but ends in the failure event, while FailToShow
    // loads exactly as Fill does, so a successful load doesn't tell those two apart.
    for (const Case& c : {Case{FillMode::Fill, 3, true}, Case{FillMode::NoFill, 3, false},
                          Case{FillMode::Slow, 180, true}, Case{FillMode::FailToShow, 3, true}}) {
        SCOPED_TRACE(toString(c.mode));
        SimulatedAdConfig cfg;
        cfg.fill = c.mode;
        SimulatedAdNetwork net(cfg, [this] { return clock; });
        auto ad = net.createInterstitial("unit");
        bool finished = false, failed = false;
        ad->onAdLoaded.subscribe([&] { finished = true; });
        // A failure also counts as finished, or the NoFill case would run to the limit and return
        // -1.
        ad->onAdFailedToLoad.subscribe([&](const AdError&) { failed = finished = true; });
        ad->loadAd(AdRequestBuilder().addKeyword("game").build());
        EXPECT_FALSE(finished);  // never inside the call
        EXPECT_EQ(updatesUntil(net, [&] { return finished; }), c.updates);
        EXPECT_EQ(ad->isLoaded(), c.loaded);
        EXPECT_EQ(failed, !c.loaded);
        // The request is recorded even when the load fails. This has to be an ASSERT because the
        // next line indexes the first entry.
        ASSERT_EQ(net.requests().size(), 1u);
        EXPECT_EQ(net.requests()[0].request.keywords, std::vector<std::string>{"game"});
    }
}

TEST_F(SimulatedAdNetworkTest, HeadlessCompletionClosesInterstitialsAndFinishesVideos) {
    SimulatedAdConfig cfg;
    cfg.autoCompleteSeconds = 1;
    SimulatedAdNetwork net(cfg, [this] { return clock; });
    auto inter = net.createInterstitial("i");
    auto video = net.createRewarded("r");
    std::vector<std::string> events;
    inter->onAdClosed.subscribe([&] { events.push_back("interstitial closed"); });
    video->onUserEarnedReward.subscribe([&](const Reward&) { events.push_back("reward"); });
    video->onAdClosed.subscribe([&] { events.push_back("video closed"); });
    inter->loadAd({});
    video->loadAd({});
    // Three updates are the default load time, so both ads are ready before the first show().
    for (int i = 0; i < 3; ++i) net.update();

    inter->show();
    // The interstitial went up at clock 0 with one second to run: at 0.9 it still covers the
    // screen, at 1.0 it is due to close. The two updates at 1.0 leave open which of them delivers
    // the event.
    clock = 0.9;
    net.update();
    EXPECT_TRUE(net.fullScreenShowing());
    clock = 1.0;
    net.update();
    net.update();
    EXPECT_EQ(events, std::vector<std::string>{"interstitial closed"});

    video->show();
    // The video started at clock 1.0, so 5.9 means 4.9 seconds watched and 6.0 completes its five.
    clock = 5.9;
    net.update();
    EXPECT_DOUBLE_EQ(net.display().watchedSeconds, 4.9);
    EXPECT_EQ(events.size(), 1u);  // the video runs its five seconds whatever the completion time
    clock = 6.0;
    net.update();
    net.update();
    // The order matters as well as the content: the reward has to arrive before the close.
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial closed", "reward", "video closed"}));
}

TEST_F(SimulatedAdNetworkTest, PresenterSeesBannerAndFullScreenChanges) {
    SimulatedAdNetwork net({}, [this] { return clock; });
    RecordingPresenter presenter;
    net.setPresenter(&presenter);
    auto banner = net.createBanner("b", AdSize::SmartBanner, AdPosition::Top);
    auto video = net.createRewarded("r");
    banner->loadAd({});
    video->loadAd({});
    for (int i = 0; i < 3; ++i) net.update();
    ASSERT_FALSE(presenter.shown.empty());
    // No show() was called for the banner; loading it is enough to make it visible.
    EXPECT_TRUE(presenter.shown.back().bannerVisible);
    EXPECT_EQ(presenter.shown.back().bannerUnit, "b");

    video->show();
    net.update();
    EXPECT_EQ(presenter.shown.back().fullScreen, AdDisplay::FullScreen::Rewarded);
    EXPECT_TRUE(presenter.shown.back().closable);
    size_t before = presenter.shown.size();
    net.update();  // nothing changed (the clock stood still): nothing presented
    EXPECT_EQ(presenter.shown.size(), before);
    // Closed with the clock still at 0, so nothing of the video was watched and no reward is due.
    net.pressClose();
    net.update();
    EXPECT_EQ(presenter.shown.back().fullScreen, AdDisplay::FullScreen::None);
    EXPECT_FALSE(presenter.shown.back().rewardGranted);
}

TEST_F(SimulatedAdNetworkTest, ADroppedAdStillFinishesItsLoad) {
    SimulatedAdNetwork net({}, [this] { return clock; });
    bool loaded = false;
    {
        // The handle goes out of scope before the first update, so the pending load must survive
        // without it. `loaded` lives outside the block because the callback writes to it later.
        auto video = net.createRewarded("r");
        video->onAdLoaded.subscribe([&] { loaded = true; });
        video->loadAd({});
    }
    for (int i = 0; i < 3; ++i) net.update();
    EXPECT_TRUE(loaded);
}

TEST_F(SimulatedAdNetworkTest, ConfigurationComesFromSettings) {
    settings::set("ads.fill", "slow");
    settings::set("ads.loadFrames", "5");
    settings::set("ads.videoSeconds", "2.5");
    settings::set("ads.autoCompleteSeconds", "0.5");
    SimulatedAdConfig cfg = SimulatedAdConfig::fromSettings();
    EXPECT_EQ(cfg.fill, FillMode::Slow);
    EXPECT_EQ(cfg.loadFrames, 5);
    EXPECT_EQ(cfg.videoSeconds, 2.5);
    EXPECT_EQ(cfg.autoCompleteSeconds, 0.5);

    // Capturing starts before the bad value is read, so the warning is caught; the count of 1 also
    // rules out a repeated message.
    log::Capture logged;
    settings::set("ads.fill", "plenty");
    EXPECT_EQ(SimulatedAdConfig::fromSettings().fill, FillMode::Fill);
    EXPECT_EQ(logged.count("Unknown ad fill mode \"plenty\"; using fill"), 1);
    EXPECT_EQ(parseFillMode("fail-to-show"), FillMode::FailToShow);
}
