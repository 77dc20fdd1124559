// The loading screen: advertisement hold on the way to another scene, no hold for reloads and offline, and
// the progress bar. Runs on small scenes with the real ad manager over the simulated network.
#include <gtest/gtest.h>

#include "frontend/LoadScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "scenes/FrontEndWidgets.h"
#include "support/FrontEndHarness.h"
#include "support/PlugIn.h"

using namespace platform;
using platform::adsdk::AdFormat;

namespace {

// Checks when the loading screen lets the scene switch happen, and which picture and
// advertisements appear meanwhile. launch() builds scenes that hold the screen switched off, gets
// the ad manager ready, sets the connection and only then switches the screen on, which is the
// zero point of elapsed(). Tests advance the simulated clock and read the active scene and the ad
// counts. The screen dies with its scene, so screenAlive emptying marks the switch, and screen
// must not be used afterwards.
class LoadScreenTest : public ::testing::Test {
protected:
    void SetUp() override { frontendtest::resetProcessState(); }
    void TearDown() override { frontendtest::resetProcessState(); }

    // Scenes 0 and 1 each hold a loading screen to `target`; the ad manager is initialised and has an
    // interstitial ready (unless the network has no fill).
    void launch(int target, bool online, double loadSeconds = 0.25,
                adsdk::FillMode fill = adsdk::FillMode::Fill) {
        Engine::Config cfg;
        cfg.sceneLoadSeconds = loadSeconds;
        engine.reset();  // one engine at a time: the running one is the newest alive
        engine = std::make_unique<Engine>(cfg);
        adsdk::SimulatedAdConfig adCfg;
        adCfg.fill = fill;
        // Put in before the first scene is built, so the ad manager works with this network. ads
        // and device borrow from the engine's services, so a new engine needs both set again.
        ads = testsupport::plugIn<adsdk::SimulatedAdNetwork>(engine->services().ads, adCfg);
        device = dynamic_cast<RecordingDevice*>(engine->services().device.get());
        auto builder = [target](Scene& s) {
            frontendtest::ensureAdManager(s);
            GameObject* root = scenes::ui::canvas(s, "Canvas");
            scenes::ui::label(s, root, "Marker" + std::to_string(s.buildIndex), "", scenes::ui::kCenter,
                              {0, 0}, {10, 10});
            GameObject* screen = s.createObject("LoadScreen", root);
            scenes::frontend::furnishLoadScreen(s, screen, target);
            screen->setActive(false);
        };
        engine->setBuildList({builder, builder, builder});
        engine->loadFirstScene(0);
        MobAdsNetwork::instance->InitializeAds();
        engine->runFor(0.2);
        if (fill == adsdk::FillMode::Fill) {
            // A failed ASSERT leaves only launch(), not the calling test.
            ASSERT_TRUE(MobAdsNetwork::interstitial->isLoaded());
        }
        // Set after the interstitial has loaded, so in the offline cases an advertisement is ready
        // and its absence comes from the screen's own decision.
        device->reach = online ? Reachability::ViaCarrierDataNetwork : Reachability::NotReachable;
        screen = engine->activeScene()->find("LoadScreen");
        screenAlive = Weak<GameObject>(screen);
        screen->setActive(true);
        startedAt = engine->time().time;
        engine->runFrames(1);  // the screen's first frame
    }
    double elapsed() const { return engine->time().time - startedAt; }
    int scene() const { return SceneManager::activeSceneIndex(); }
    bool shown(const char* child) const {
        GameObject* o = screen->findChild(child);
        return o && o->activeInHierarchy();
    }
    int interstitialsShown() const { return ads->shownCount(AdFormat::Interstitial); }
    // Seconds from the screen's start to the switch (the screen goes with its scene).
    double switchTime(double limit = 10) {
        // If the switch never comes, this gives up at the limit and returns about that value, so
        // callers also check the scene.
        engine->runUntil([&] { return !screenAlive; }, limit);
        return elapsed();
    }

    std::unique_ptr<Engine> engine;
    adsdk::SimulatedAdNetwork* ads = nullptr;
    RecordingDevice* device = nullptr;
    GameObject* screen = nullptr;
    Weak<GameObject> screenAlive;
    double startedAt = 0;
};

}  // namespace

TEST_F(LoadScreenTest, OnlineToAnotherSceneShowsTheAdPictureAsksOnceAtTwoSecondsAndHoldsFive) {
    launch(2, true);
    EXPECT_TRUE(shown("videoAd"));
    EXPECT_FALSE(shown("loadingImage"));
    engine->runFor(1.9);
    EXPECT_EQ(interstitialsShown(), 0);
    EXPECT_EQ(scene(), 0);  // loaded long ago, still held
    engine->runFor(0.15);
    EXPECT_EQ(interstitialsShown(), 1);
    // 1.9 + 0.15 + 2.8 = 4.85 seconds, plus the launch frame: just inside the hold.
    engine->runFor(2.8);
    EXPECT_EQ(scene(), 0);
    EXPECT_LT(elapsed(), 5);
    double at = switchTime();
    EXPECT_EQ(scene(), 2);
    EXPECT_GE(at, 5 - 1e-6);
    EXPECT_LT(at, 5.1);
    EXPECT_EQ(interstitialsShown(), 1);
}

TEST_F(LoadScreenTest, ALoadSlowerThanTheHoldSwitchesWhenLoaded) {
    launch(1, true, 7.0);
    double at = switchTime(12);
    EXPECT_EQ(scene(), 1);
    // The switch needs both the load and the hold to be over, so the later one decides, here 7
    // seconds rather than 5.
    EXPECT_GE(at, 7 - 0.05);
    EXPECT_EQ(interstitialsShown(), 1);
}

TEST_F(LoadScreenTest, ReloadingTheRunningSceneAndLoadingOfflineDoNotHold) {
    struct Case {
        int target;
        bool online;
    };
    // launch() starts in scene 0, so target 0 is a reload.
    for (const Case& c : {Case{0, true}, Case{2, false}, Case{0, false}}) {
        SCOPED_TRACE("target " + std::to_string(c.target) + (c.online ? " online" : " offline"));
        launch(c.target, c.online);
        EXPECT_TRUE(shown("loadingImage"));
        EXPECT_FALSE(shown("videoAd"));
        size_t requests = ads->requests().size();
        double at = switchTime(1.0);
        // On a reload the scene index is 0 before and after, so only the emptied handle proves
        // that a switch took place.
        EXPECT_FALSE(screenAlive);
        EXPECT_EQ(scene(), c.target);
        // The load takes 0.25 seconds, which leaves no room for a hold.
        EXPECT_LT(at, 0.4);
        EXPECT_EQ(interstitialsShown(), 0);
        EXPECT_EQ(ads->requests().size(), requests);
        // SetUp runs once per test, so each further launch in this loop needs its own reset.
        frontendtest::resetProcessState();
    }
}

TEST_F(LoadScreenTest, TheBarAndBothPicturesFollowTheProgress) {
    launch(2, true, 1.0);
    auto* ls = screen->getComponent<LoadScreen>();
    auto* bar = ls->Slider;
    auto fill = [](GameObject* o) { return o->getComponent<ui::Image>()->fillAmount; };
    engine->runUntil([&] { return ls->operation()->progress() >= 0.45f - 1e-4f; }, 2);
    EXPECT_NEAR(ls->operation()->progress(), 0.45, 0.02);
    // One more frame lets the screen copy the progress to the bar.
    engine->runFrames(1);
    EXPECT_NEAR(bar->value(), ls->operation()->progress() / 0.9f, 0.03);
    EXPECT_NEAR(bar->value(), 0.5, 0.05);
    EXPECT_FLOAT_EQ(fill(ls->loadingImage), bar->value());
    EXPECT_FLOAT_EQ(fill(ls->videoAd), bar->value());
    engine->runFor(1.5);
    // Progress stops at 0.9 while the switch is held, and the bar counts that as full.
    EXPECT_FLOAT_EQ(ls->operation()->progress(), 0.9f);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_FLOAT_EQ(fill(ls->videoAd), 1);

    // The fraction is progress / 0.9 kept within 0 and 1: 0.45 gives 0.5, while 1 would give 1.11
    // and is cut to 1.
    for (auto [progress, bar] : {std::pair{0.f, 0.f}, {0.45f, 0.5f}, {0.9f, 1.f}, {1.f, 1.f}, {-0.1f, 0.f}})
        EXPECT_FLOAT_EQ(LoadScreen::barFraction(progress), bar) << progress;
}

TEST_F(LoadScreenTest, AnInterstitialThatIsNotReadyDoesNotDelayTheSwitch) {
    launch(2, true, 0.25, adsdk::FillMode::NoFill);
    size_t requests = ads->requests().size();
    double at = switchTime();
    EXPECT_EQ(scene(), 2);
    EXPECT_LT(at, 5.1);
    EXPECT_EQ(interstitialsShown(), 0);
    EXPECT_GT(ads->requests().size(), requests);  // asking loaded the next one instead
}

TEST_F(LoadScreenTest, WithTheClockStoppedTheHeldSwitchWaits) {
    launch(2, true);
    Time::setTimeScale(0);
    // Longer than the five-second hold, so staying in scene 0 shows that the hold counts scaled
    // time.
    engine->runFor(8);
    EXPECT_EQ(scene(), 0);
    Time::setTimeScale(1);
    switchTime();
    EXPECT_EQ(scene(), 2);
}
