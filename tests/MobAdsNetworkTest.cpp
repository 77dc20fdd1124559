// The ad manager against the simulated network: initialisation and its offline retries, consent extras, the
// banner state machine, interstitial rotation, rewarded callbacks, single instance, rating and log lines.
#include <gtest/gtest.h>

#include "ads/MobAdsNetwork.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/adsdk/SimulatedAdNetwork.h"
#include "support/PlugIn.h"

using namespace platform;
using platform::adsdk::AdFormat;
using platform::adsdk::FillMode;
using platform::adsdk::SimulatedAdNetwork;

namespace {

// A scene component that asks for rewarded ads, like the level selection and the in-game panels.
struct RewardCaller : Component {
    int successes = 0;
    int failures = 0;
    // Each callback is handed over with this component as its owner, success first and failure
    // second. The manager uses the owner to drop callbacks whose component has been destroyed.
    void ask() {
        MobAdsNetwork::instance->ShowRewardedAd({this, [this] { ++successes; }},
                                                {this, [this] { ++failures; }});
    }
};

// Runs the manager in a real engine with a simulated network and a recording device. A test sets
// ids, configure and any starting network state first, then calls start() or startInitialised(),
// because the manager is built when the first scene loads.
class MobAdsNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The instance pointer and isBannerCreated are static and outlive a test's engine, so they
        // are cleared before anything is built.
        MobAdsNetwork::resetProcessState();
        net = testsupport::plugIn<SimulatedAdNetwork>(engine.services().ads);
        device().reach = Reachability::ViaLocalAreaNetwork;
        // Both scenes hold a manager, with different package names, so a test can tell which one
        // survives a scene change. Scene 0 is the one start() loads; scene 1 is loaded by the
        // tests that change scenes.
        engine.setBuildList({[this](Scene& s) { build(s, "com.pillion.game"); },
                             [this](Scene& s) { build(s, "com.other.copy"); }});
    }

    void build(Scene& s, const std::string& package) {
        auto* o = s.createObject("AdManager");
        auto* m = o->addComponent<MobAdsNetwork>();
        m->PackageName = package;
        m->InterstitialIds = ids;
        // Runs after the defaults so that a test can override them.
        // FirstActivationWithoutPackageNameLogsTheError depends on the manager not reading its
        // package name until this has run.
        if (configure) configure(*m);
        // Each scene load points caller at the new scene's component. Callbacks stored earlier
        // still carry the old owner.
        caller = s.createObject("Caller")->addComponent<RewardCaller>();
    }

    // Activates the manager without initialising ads, so tests can act on the state before
    // initialisation. A failed ASSERT in here only leaves this helper, not the test that called
    // it.
    void start() {
        engine.loadFirstScene(0);
        engine.runFrames(1);
        ads = MobAdsNetwork::instance;
        ASSERT_NE(ads, nullptr);
    }

    // Initialises online and lets every first load finish.
    void startInitialised() {
        start();
        ads->InitializeAds();
        engine.runFrames(10);
        ASSERT_TRUE(ads->initialized);
    }

    // The cast is unchecked: the engine's device service has to be a RecordingDevice.
    RecordingDevice& device() { return static_cast<RecordingDevice&>(*engine.services().device); }

    // Lists the unit ids asked for in one format, in request order. Requests that end in no fill
    // are counted too, which is how tests prove that something was not asked for again.
    std::vector<std::string> units(AdFormat format) const {
        std::vector<std::string> out;
        for (const auto& r : net->requests())
            if (r.format == format) out.push_back(r.unitId);
        return out;
    }

    Engine engine;
    SimulatedAdNetwork* net = nullptr;
    MobAdsNetwork* ads = nullptr;
    RewardCaller* caller = nullptr;
    // Three ids, so that the fourth load shows the rotation wrapping round to the first.
    std::vector<std::string> ids{"inter-0", "inter-1", "inter-2"};
    // Empty unless a test sets it, and of no use after start(), since build() has already run by
    // then.
    std::function<void(MobAdsNetwork&)> configure;
    // Constructed with the fixture, before SetUp, so it captures the lines logged during the first
    // activation.
    log::Capture logged;
};

}  // namespace

TEST_F(MobAdsNetworkTest, FirstActivationLogsThePackageName) {
    start();
    EXPECT_EQ(logged.count("Package Name IS :com.pillion.game"), 1);
    EXPECT_EQ(logged.count("Enter a valid package name in inspector view!"), 0);
}

TEST_F(MobAdsNetworkTest, FirstActivationWithoutPackageNameLogsTheError) {
    configure = [](MobAdsNetwork& m) { m.PackageName = ""; };
    start();
    ASSERT_EQ(logged.count("Enter a valid package name in inspector view!"), 1);
    for (const auto& e : logged.entries()) {
        if (e.text == "Enter a valid package name in inspector view!") {
            EXPECT_EQ(e.level, log::Level::Error);
        }
    }
    // With an empty name the line would be exactly this text, so a count of zero proves it is left
    // out and not printed without a name.
    EXPECT_EQ(logged.count("Package Name IS :"), 0);
}

// Counting from the first call, retries fall at 5 s and 10 s. The steps below stop at 4.9, 5.1,
// 7.1, 9.9 and 10.1 s to look on both sides of each retry.
TEST_F(MobAdsNetworkTest, OfflineInitialisationRetriesEveryFiveRealSecondsInOneChain) {
    device().reach = Reachability::NotReachable;
    start();
    ads->InitializeAds();
    Time::setTimeScale(0);  // paused: the retry runs on real time
    engine.runFor(1);
    // A second chain begun here would fire at 6 s and 11 s, and the long run at the end would give
    // it time to show up as an extra attempt.
    ads->InitializeAds();  // joins the pending retry instead of starting a second chain
    ads->InitializeAds();
    engine.runFor(3.9);
    // initializedCalled stays set while a retry is pending, which is what makes further calls join
    // the chain. It is cleared once initialisation completes.
    EXPECT_TRUE(ads->initializedCalled);
    engine.runFor(0.2);  // the first retry, still offline: the next one is pending
    EXPECT_EQ(net->initializeCalls(), 0);
    EXPECT_TRUE(ads->initializedCalled);

    engine.runFor(2);
    // The network returns at 7.1 s, but nothing happens until the retry due at 10 s: reachability
    // is looked at when a retry runs, not watched.
    device().reach = Reachability::ViaCarrierDataNetwork;
    engine.runFor(2.8);  // 9.9 s after the first call
    EXPECT_EQ(net->initializeCalls(), 0);
    engine.runFor(0.2);
    EXPECT_EQ(net->initializeCalls(), 1);  // one chain, so one attempt
    EXPECT_TRUE(net->iosPauseOptionSet());
    engine.runFor(11);
    EXPECT_EQ(net->initializeCalls(), 1);
    EXPECT_TRUE(ads->initialized);
    EXPECT_FALSE(ads->initializedCalled);
}

TEST_F(MobAdsNetworkTest, CompletionLoadsTheFormatsThatAreUsed) {
    configure = [](MobAdsNetwork& m) { m.bannerUsed = false; };
    start();
    ads->InitializeAds();
    // Initialisation finishes in later frames, so no load has started yet. The counter moves up
    // before a load, from -1 to 0, which makes the first id the first one used.
    EXPECT_EQ(ads->interstitialCounter, -1);
    engine.runFrames(10);
    EXPECT_EQ(units(AdFormat::Interstitial), std::vector<std::string>{"inter-0"});
    EXPECT_TRUE(units(AdFormat::Banner).empty());
    EXPECT_EQ(units(AdFormat::Rewarded), std::vector<std::string>{MobAdsNetwork::kTestRewardedId});
    EXPECT_EQ(ads->interstitialCounter, 0);
    EXPECT_EQ(logged.count("HandleInterstitialLoaded event received"), 1);
    EXPECT_EQ(logged.count("RewardedAdLoaded event received"), 1);
    ads->InitializeAds();  // initialised: nothing more
    engine.runFrames(5);
    EXPECT_EQ(net->initializeCalls(), 1);
}

TEST_F(MobAdsNetworkTest, ConsentDecidesTheNonPersonalisedExtra) {
    struct Case {
        const char* name;
        std::optional<int> consent;
        bool npa;
    };
    // The absent case has to come first: the preference set by a later case stays stored for the
    // rest of the loop.
    for (const Case& c : {Case{"absent", std::nullopt, true}, Case{"zero", 0, true}, Case{"one", 1, false}}) {
        SCOPED_TRACE(c.name);
        if (c.consent) engine.services().prefs->setInt("ConsentSet", *c.consent);
        // A bare manager that belongs to no scene is enough here, as the request is built from the
        // stored preference and needs no initialisation.
        AdRequest r = MobAdsNetwork().CreateAdRequest();
        EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
        if (c.npa)
            EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"npa", "1"}}));
        else
            EXPECT_TRUE(r.extras.empty());
    }
}

TEST_F(MobAdsNetworkTest, EveryLoadCarriesTheRequest) {
    startInitialised();
    // One request for each format, since the defaults use banner, interstitial and rewarded ads.
    ASSERT_EQ(net->requests().size(), 3u);
    for (const auto& r : net->requests()) {
        EXPECT_EQ(r.request.keywords, std::vector<std::string>{"game"});
        // No consent has been stored in this test, which counts as not given. If the extra were
        // missing, at() would throw and fail the test.
        EXPECT_EQ(r.request.extras.at("npa"), "1");
    }
}

TEST_F(MobAdsNetworkTest, BannerAskedAwayBeforeInitialisationIsHiddenOnLoad) {
    start();
    // Nothing exists to hide yet, so the wish has to be remembered. The banner is still requested
    // later, and the load handler hides it on arrival.
    ads->HideBanner();
    ads->InitializeAds();
    engine.runFrames(3);  // initialised, banner requested and still loading
    EXPECT_EQ(units(AdFormat::Banner), std::vector<std::string>{MobAdsNetwork::kTestBannerId});
    // The flag is already true while the banner loads and goes false when the banner is hidden,
    // although the banner itself still exists. It can't be used to decide whether a new request is
    // needed.
    EXPECT_TRUE(MobAdsNetwork::isBannerCreated);
    engine.runFrames(5);
    EXPECT_EQ(logged.count("HandleAdLoaded event received"), 1);
    EXPECT_FALSE(net->display().bannerVisible);
    EXPECT_FALSE(MobAdsNetwork::isBannerCreated);

    ads->ShowBanner();  // an existing banner is shown again, not requested again
    EXPECT_TRUE(net->display().bannerVisible);
    EXPECT_EQ(units(AdFormat::Banner).size(), 1u);
    EXPECT_EQ(net->display().bannerPosition, AdPosition::Top);
}

TEST_F(MobAdsNetworkTest, ShowBannerWhileLoadingWaitsForTheLoad) {
    start();
    ads->InitializeAds();
    engine.runFrames(3);
    ASSERT_TRUE(ads->initialized);
    ads->ShowBanner();
    EXPECT_EQ(units(AdFormat::Banner).size(), 1u);
    EXPECT_FALSE(net->display().bannerVisible);
    engine.runFrames(5);
    EXPECT_TRUE(net->display().bannerVisible);

    ads->HideBanner();
    EXPECT_FALSE(net->display().bannerVisible);
    // Hiding twice and showing once must leave the banner visible: hiding sets a state and isn't
    // counted.
    ads->HideBanner();
    ads->ShowBanner();
    EXPECT_TRUE(net->display().bannerVisible);
    EXPECT_EQ(units(AdFormat::Banner).size(), 1u);
}

TEST_F(MobAdsNetworkTest, FailedBannerIsLoggedAndNeverRequestedAgain) {
    // Set before initialisation, because completing it starts the loads at once.
    net->config().fill = FillMode::NoFill;
    startInitialised();
    EXPECT_EQ(logged.count("HandleFailedToReceiveAd event received with message: Code: 3, Message: No fill."),
              1);
    ads->HideBanner();
    ads->ShowBanner();
    engine.runFrames(10);
    EXPECT_EQ(units(AdFormat::Banner).size(), 1u);
}

TEST_F(MobAdsNetworkTest, BannerTapLogsOpenedAndClosed) {
    startInitialised();
    net->pressBanner();
    engine.runFrames(3);
    // Searches the lines in order instead of counting them, so that the closed line must come
    // directly after the opened one.
    auto lines = logged.lines();
    auto opened = std::find(lines.begin(), lines.end(), "HandleAdOpened event received");
    ASSERT_NE(opened, lines.end());
    EXPECT_EQ(*(opened + 1), "HandleAdClosed event received");
}

// Four requests result from three rounds: one from initialisation and one after each close. The
// ids run 0, 1, 2 and then wrap to 0.
TEST_F(MobAdsNetworkTest, InterstitialsRotateAfterEachClose) {
    startInitialised();
    for (int round = 0; round < 3; ++round) {
        ads->ShowInterstitial();
        engine.runFrames(2);
        ASSERT_EQ(net->display().fullScreen, AdDisplay::FullScreen::Interstitial);
        net->pressClose();
        // Gives the close event and the load it starts time to finish. Otherwise the next round
        // would find nothing loaded and show no ad.
        engine.runFrames(6);
    }
    EXPECT_EQ(units(AdFormat::Interstitial),
              (std::vector<std::string>{"inter-0", "inter-1", "inter-2", "inter-0"}));
    EXPECT_EQ(net->shownCount(AdFormat::Interstitial), 3);
    EXPECT_EQ(logged.count("HandleInterstitialOpened event received"), 3);
    EXPECT_EQ(logged.count("HandleInterstitialClosed event received"), 3);
    EXPECT_EQ(logged.count("HandleInterstitialLoaded event received"), 4);
}

TEST_F(MobAdsNetworkTest, ShowInterstitialWithNothingLoadedLoadsTheNextOnlyOnline) {
    net->config().fill = FillMode::NoFill;
    startInitialised();
    EXPECT_EQ(logged.count(
                  "HandleInterstitialFailedToLoad event received with message: Code: 3, Message: No fill."),
              1);
    device().reach = Reachability::NotReachable;
    // Offline, the call neither shows nor requests anything, so the count stays at the one failed
    // request from initialisation.
    ads->ShowInterstitial();
    engine.runFrames(6);
    EXPECT_EQ(units(AdFormat::Interstitial).size(), 1u);

    device().reach = Reachability::ViaLocalAreaNetwork;
    net->config().fill = FillMode::Fill;
    ads->ShowInterstitial();
    // No frame has run since the call, so the load starts inside ShowInterstitial itself. The id
    // is inter-1 because a failed load uses up its turn in the rotation.
    EXPECT_EQ(units(AdFormat::Interstitial), (std::vector<std::string>{"inter-0", "inter-1"}));
    engine.runFrames(6);
    // The ad that has now loaded isn't shown by itself. A call that finds nothing ready only
    // starts a load, and it takes another call to show the result.
    EXPECT_EQ(net->shownCount(AdFormat::Interstitial), 0);
    ads->ShowInterstitial();
    engine.runFrames(1);
    EXPECT_EQ(net->display().fullScreenUnit, "inter-1");
}

TEST_F(MobAdsNetworkTest, EmptyInterstitialListLoadsNothingAndSaysSoOnce) {
    // Has to come before the start, as build() hands the list to the manager.
    ids.clear();
    startInitialised();
    for (int i = 0; i < 3; ++i) ads->ShowInterstitial();
    ads->LoadInterstitial();
    engine.runFrames(6);
    EXPECT_TRUE(units(AdFormat::Interstitial).empty());
    // The three shows and the explicit load come on top of initialisation, yet the message appears
    // a single time.
    EXPECT_EQ(logged.count("No interstitial unit identifiers set; interstitials are off"), 1);
    EXPECT_EQ(units(AdFormat::Rewarded).size(), 1u);  // the other formats are unaffected
}

// Describes one combination of the three conditions for starting a load when no rewarded ad is
// ready. Each of the first three cases below lacks exactly one condition; the last has all of them
// and is the only one that loads.
struct NotReadyCase {
    const char* name;
    bool online;
    bool initialise;
    bool used;
    bool loads;  // the request starts a new rewarded load
};

class RewardedNotReadyTest : public MobAdsNetworkTest, public ::testing::WithParamInterface<NotReadyCase> {};

TEST_P(RewardedNotReadyTest, FailsBeforeReturningAndLoadsOnlyWhenAllowed) {
    const NotReadyCase& c = GetParam();
    net->config().fill = FillMode::NoFill;  // whatever loads stays not ready
    configure = [&](MobAdsNetwork& m) { m.rewardedAdUsed = c.used; };
    start();
    if (c.initialise) {
        ads->InitializeAds();
        engine.runFrames(10);
    }
    // Initialisation may already have requested a rewarded ad, so only the requests made after
    // this point are compared.
    size_t before = units(AdFormat::Rewarded).size();
    device().reach = c.online ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
    caller->ask();
    // Checked before any frame runs: the failure callback is called inside ShowRewardedAd, not
    // through a later event.
    EXPECT_EQ(caller->failures, 1);
    EXPECT_EQ(caller->successes, 0);
    EXPECT_EQ(units(AdFormat::Rewarded).size() - before, c.loads ? 1u : 0u);
    // In the case that loads, that load fails as well during these frames. It must not report a
    // second failure to the caller.
    engine.runFrames(10);
    EXPECT_EQ(caller->failures, 1);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedNotReadyTest,
                         ::testing::Values(NotReadyCase{"NotInitialised", true, false, true, false},
                                           NotReadyCase{"Offline", false, true, true, false},
                                           NotReadyCase{"RewardedNotUsed", true, true, false, false},
                                           NotReadyCase{"OnlineInitialisedUsed", true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MobAdsNetworkTest, RewardedWatchedToTheEndSucceedsOnceThenReloads) {
    startInitialised();
    caller->ask();
    engine.runFrames(2);
    EXPECT_EQ(logged.count("RewardedAdOpening event received"), 1);
    EXPECT_EQ(net->display().fullScreen, AdDisplay::FullScreen::Rewarded);
    // The reward comes about 5 s into the ad. These two steps look just before and just after it,
    // and show that success is reported at the reward without waiting for the close.
    engine.runFor(4.8);
    EXPECT_EQ(caller->successes, 0);
    engine.runFor(0.3);
    EXPECT_EQ(caller->successes, 1);
    EXPECT_TRUE(net->display().rewardGranted);
    net->pressClose();
    // The next rewarded ad is requested after the close, so the second request and its loaded line
    // appear only now.
    engine.runFrames(10);
    EXPECT_EQ(caller->successes, 1);
    EXPECT_EQ(caller->failures, 0);
    EXPECT_EQ(logged.count("RewardedAdClosed event received"), 1);
    EXPECT_EQ(units(AdFormat::Rewarded).size(), 2u);
    EXPECT_EQ(logged.count("RewardedAdLoaded event received"), 2);
}

TEST_F(MobAdsNetworkTest, RewardedClosedEarlyCallsNeitherAndReloads) {
    startInitialised();
    caller->ask();
    engine.runFor(3);
    net->pressClose();
    // Runs well past the 5 s mark to show that no reward arrives late. A caller has to expect that
    // neither callback may come.
    engine.runFor(6);
    EXPECT_EQ(caller->successes, 0);
    EXPECT_EQ(caller->failures, 0);
    EXPECT_EQ(units(AdFormat::Rewarded).size(), 2u);
    EXPECT_EQ(net->display().fullScreen, AdDisplay::FullScreen::None);
}

TEST_F(MobAdsNetworkTest, RewardedFailingToShowCallsFailAndReloads) {
    startInitialised();
    // Changed only after the load has succeeded, so the ad counts as ready and the failure happens
    // when it is shown.
    net->config().fill = FillMode::FailToShow;
    caller->ask();
    EXPECT_EQ(caller->failures, 0);  // the outcome arrives through the events
    engine.runFrames(2);
    EXPECT_EQ(caller->failures, 1);
    EXPECT_EQ(logged.count("RewardedAdFailedToShow event received with message: The ad failed to show."), 1);
    EXPECT_EQ(units(AdFormat::Rewarded).size(), 2u);
}

TEST_F(MobAdsNetworkTest, TheSecondCallerReplacesTheFirst) {
    startInitialised();
    int first = 0, second = 0;
    // Both callbacks raise the same counter, so either of them being called would show in the
    // check for zero at the end.
    ads->ShowRewardedAd({caller, [&] { ++first; }}, {caller, [&] { ++first; }});
    engine.runFrames(2);
    // Shown: a second request finds no ad ready, fails at once and takes over the outcome.
    ads->ShowRewardedAd({caller, [&] { second += 10; }}, {caller, [&] { second += 1; }});
    EXPECT_EQ(second, 1);
    engine.runFor(5.5);
    EXPECT_EQ(first, 0);
    // The weights let one number tell both outcomes: 1 from the immediate failure plus 10 from the
    // reward of the ad already on screen. The first caller hears nothing even though that ad was
    // shown for it.
    EXPECT_EQ(second, 11);
}

// The manager outlives the scene that asked for the ad. The stored callbacks must not run once
// their owner is gone, but the ad's own events still have to be handled so that the next one
// loads.
TEST_F(MobAdsNetworkTest, CallbackOfADestroyedOwnerIsDropped) {
    startInitialised();
    int called = 0;
    ads->ShowRewardedAd({caller, [&] { ++called; }}, {caller, [&] { ++called; }});
    engine.runFrames(2);
    engine.loadScene(1);  // the caller's scene goes while the ad is up
    engine.runFrames(2);
    EXPECT_EQ(MobAdsNetwork::instance, ads);
    engine.runFor(5.5);
    net->pressClose();
    engine.runFrames(10);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(ads->successAction.dropped());
    EXPECT_EQ(units(AdFormat::Rewarded).size(), 2u);  // the manager carries on
}

TEST_F(MobAdsNetworkTest, ShowRewardedWithoutCallbacksKeepsTheStoredOnes) {
    startInitialised();
    // Being offline doesn't stop an ad that is already loaded from being shown, and the reload
    // after the close goes ahead as well: the second show below depends on it.
    device().reach = Reachability::NotReachable;
    caller->ask();  // shown: the ad was ready
    engine.runFor(5.5);
    EXPECT_EQ(caller->successes, 1);
    net->pressClose();
    engine.runFrames(10);
    // Called without arguments, it reuses the callbacks from ask(), so the same caller's success
    // count rises to 2.
    ads->ShowRewardedAd();
    engine.runFor(5.5);
    EXPECT_EQ(caller->successes, 2);
    net->pressClose();
    // No frame runs between the close and this call, so the replacement can't be ready.
    ads->ShowRewardedAd();  // the next one is still loading
    EXPECT_EQ(logged.count("Rewarded ad is not ready yet"), 1);
}

TEST_F(MobAdsNetworkTest, ALaterManagerIsDestroyedAtOnce) {
    startInitialised();
    engine.loadScene(1);
    engine.runFrames(2);
    EXPECT_EQ(MobAdsNetwork::instance, ads);
    EXPECT_EQ(ads->PackageName, "com.pillion.game");
    int managers = 0;
    for (GameObject* o : engine.allObjects())
        if (o->getComponent<MobAdsNetwork>()) ++managers;
    EXPECT_EQ(managers, 1);
    // The second manager must go before it logs its package name, and it must leave the first
    // one's settings and initialisation untouched.
    EXPECT_EQ(logged.count("Package Name IS :com.other.copy"), 0);
    EXPECT_EQ(net->initializeCalls(), 1);
}

TEST_F(MobAdsNetworkTest, RateUsOpensTheStorePage) {
    start();
    ads->RateUs();
    // The name is read at each call, so a change after activation shows up in the next page
    // opened.
    ads->PackageName = "";
    ads->RateUs();
    EXPECT_EQ(device().openedUrls,
              (std::vector<std::string>{"market://details?id=com.pillion.game", "market://details?id="}));
}

// Ads aren't initialised here, so each request fails inside the call and the callback re-enters
// ShowRewardedAd. The manager has to cope with its stored callback being replaced while that
// callback is running.
TEST_F(MobAdsNetworkTest, AFailureCallbackMayAskAgain) {
    start();
    int failures = 0;
    // Declared before it is assigned so that the lambda can refer to itself. The capture is by
    // reference, so retry has to stay alive through the nested calls.
    std::function<void()> retry;
    retry = [&] {
        if (++failures < 3) ads->ShowRewardedAd({caller, [] {}}, {caller, retry});
    };
    ads->ShowRewardedAd({caller, [] {}}, {caller, retry});
    // The first two failures ask again and the third stops, all before the outer call returns.
    EXPECT_EQ(failures, 3);
}
