// The ad test panel and the standalone rewarded-video component, against the simulated network.
#include <gtest/gtest.h>

#include "ads/AdNetworkMediation.h"
#include "ads/AdsCallingScript.h"
#include "ads/MobAdsNetwork.h"
#include "ads/RewardedVideo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/adsdk/SimulatedAdNetwork.h"
#include "support/PlugIn.h"

using namespace platform;
using platform::adsdk::AdFormat;
using platform::adsdk::SimulatedAdNetwork;

namespace {

// Each test gets a fresh engine with the simulated network plugged into its ad service, so a test
// drives the ads by advancing engine time and reads the outcome from net, from the panel's labels
// or from the captured log.
class AuxiliaryAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static state outlives a test's engine, so it is reset before the scene of the next test
        // is built.
        MobAdsNetwork::resetProcessState();
        net = testsupport::plugIn<SimulatedAdNetwork>(engine.services().ads);
    }

    // Runs as a build-list callback: script is set only once the scene has loaded, so a test must
    // load the scene before it touches the panel.
    void buildPanel(Scene& s) {
        auto* m = s.createObject("AdManager")->addComponent<MobAdsNetwork>();
        m->PackageName = "com.pillion.game";
        m->InterstitialIds = {"inter-0"};
        auto* panel = s.createObject("AdsPanel");
        script = panel->addComponent<AdsCallingScript>();
        script->successCount = s.createObject("SuccessCount", panel)->addComponent<ui::Label>();
        script->failCOunt = s.createObject("FailCount", panel)->addComponent<ui::Label>();
        panel->addComponent<AdNetworkMediation>();
    }

    using RecordedRequest = platform::adsdk::RecordedRequest;
    // Filters by format so that banner and interstitial requests cannot disturb the counts. The
    // result is a copy: call again after running more frames.
    std::vector<RecordedRequest> rewardedRequests() const {
        std::vector<RecordedRequest> out;
        for (const auto& r : net->requests())
            if (r.format == AdFormat::Rewarded) out.push_back(r);
        return out;
    }

    Engine engine;
    SimulatedAdNetwork* net = nullptr;
    // Stays null in the RewardedVideo tests, which build no panel.
    AdsCallingScript* script = nullptr;
    log::Capture logged;
};

}  // namespace

TEST_F(AuxiliaryAdsTest, PanelCountsFailuresAtOnceAndSuccessesWhenEarned) {
    engine.setBuildList({[this](Scene& s) { buildPanel(s); }});
    engine.loadFirstScene(0);
    engine.runFrames(1);

    script->ShowRewardedAd();  // nothing initialised: fails before the handler returns
    EXPECT_EQ(script->fails, 1);
    EXPECT_EQ(script->failCOunt->text, "1");

    script->InitializeAds();
    // Only the label goes back to zero; the counter behind it keeps its 1.
    EXPECT_EQ(script->failCOunt->text, "0");
    EXPECT_EQ(script->fails, 1);
    engine.runFrames(10);
    script->ShowRewardedAd();
    engine.runFor(5.5);
    // Checked before the ad is closed: the success counts when the reward is earned, not on
    // closing.
    EXPECT_EQ(script->successCount->text, "1");
    net->pressClose();
    // No frame runs between the next InitializeAds and the show after it, so these are the last
    // frames in which a follow-up ad can become ready beforehand.
    engine.runFrames(10);

    script->InitializeAds();  // labels read "0", the counters go on
    EXPECT_EQ(script->successCount->text, "0");
    script->ShowRewardedAd();
    engine.runFor(5.5);
    EXPECT_EQ(script->success, 2);
    // The label is written from the running counter, so it jumps from "0" to "2".
    EXPECT_EQ(script->successCount->text, "2");
    net->pressClose();
    engine.runFrames(10);

    script->RewardFailed();
    // One failure from the start of the test plus this one, although the label was set to "0"
    // twice in between.
    EXPECT_EQ(script->failCOunt->text, "2");
}

TEST_F(AuxiliaryAdsTest, PanelButtonsDriveTheManager) {
    engine.setBuildList({[this](Scene& s) { buildPanel(s); }});
    engine.loadFirstScene(0);
    engine.runFrames(1);
    script->InitializeAds();
    engine.runFrames(10);
    // The banner is up after initialisation alone, with no ShowBanner call.
    EXPECT_TRUE(net->display().bannerVisible);
    script->HideBanner();
    EXPECT_FALSE(net->display().bannerVisible);
    script->ShowBanner();
    EXPECT_TRUE(net->display().bannerVisible);
    script->ShowIntersitial();
    engine.runFrames(1);
    EXPECT_EQ(net->display().fullScreen, AdDisplay::FullScreen::Interstitial);
}

TEST_F(AuxiliaryAdsTest, OnlyTheFirstRewardedVideoLoadsAndItsRequestHasNoConsentExtra) {
    engine.setBuildList({[](Scene& s) {
        s.createObject("First")->addComponent<RewardedVideo>()->activeScene =
            RewardedVideo::ActiveScene::Gameplay;
        s.createObject("Second")->addComponent<RewardedVideo>()->activeScene =
            RewardedVideo::ActiveScene::MainMenu;
    }});
    engine.loadFirstScene(0);
    engine.runFor(0.9);
    // The load waits about a second: nothing is requested by 0.9 s, and the request is there by
    // 1.1 s.
    EXPECT_TRUE(rewardedRequests().empty());
    EXPECT_TRUE(RewardedVideo::FirstTimeFlag);
    engine.runFor(0.2);
    auto requests = rewardedRequests();
    // Two components are in the scene, yet one request goes out.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].unitId, MobAdsNetwork::kTestRewardedId);
    EXPECT_EQ(requests[0].request.keywords, std::vector<std::string>{"game"});
    EXPECT_TRUE(requests[0].request.extras.empty());
    engine.runFrames(5);
    EXPECT_EQ(logged.count("RewardedAdLoaded event received"), 1);
}

TEST_F(AuxiliaryAdsTest, RewardedVideoWatchedOnGameplayLogsItsScreenAndLoadsNoMore) {
    RewardedVideo* video = nullptr;
    engine.setBuildList({[&](Scene& s) {
        video = s.createObject("Video")->addComponent<RewardedVideo>();
        video->activeScene = RewardedVideo::ActiveScene::Gameplay;
    }});
    engine.loadFirstScene(0);
    video->ShowRewardedAd();
    EXPECT_EQ(logged.count("Rewarded ad is not ready yet"), 1);
    engine.runFor(1.5);
    // Drops the lines of the early show and of the load, so the exact comparison below covers the
    // viewing alone.
    logged.clear();
    video->ShowRewardedAd();
    engine.runFor(5.5);
    net->pressClose();
    // Longer than the delay before the first load, so a reload on the same delay would show up in
    // the request count.
    engine.runFor(2);
    EXPECT_EQ(logged.lines(), (std::vector<std::string>{"RewardedAdOpening event received", "onSuccess: GP",
                                                        "RewardedAdClosed event received"}));
    EXPECT_EQ(rewardedRequests().size(), 1u);
    video->ShowRewardedAd();
    // The count is 1 again because the log was cleared after the first refusal.
    EXPECT_EQ(logged.count("Rewarded ad is not ready yet"), 1);
}

TEST_F(AuxiliaryAdsTest, EachScreenHasItsSuccessLine) {
    const std::pair<RewardedVideo::ActiveScene, const char*> cases[] = {
        {RewardedVideo::ActiveScene::MainMenu, "onSuccess: MM"},
        {RewardedVideo::ActiveScene::Selection, "onSuccess: SS"},
        {RewardedVideo::ActiveScene::Level, "onSuccess: LS"},
        {RewardedVideo::ActiveScene::Gameplay, "onSuccess: GP"},
    };
    engine.setBuildList({[](Scene&) {}});
    engine.loadFirstScene(0);
    for (const auto& [screen, line] : cases) {
        SCOPED_TRACE(line);
        // Each pass needs its own load, and only the first one goes through, so the static state
        // is reset every time.
        RewardedVideo::resetProcessState();
        RewardedVideo video;
        video.activeScene = screen;
        video.CreateAndLoadRewardedAd();
        engine.runFrames(5);
        // Raises the reward event directly instead of playing a video; the logged line depends on
        // activeScene, so an empty reward is enough.
        RewardedVideo::rewardedAd->onUserEarnedReward.raise(Reward{});
        // The log is not cleared between passes; a count of 1 still holds because the four lines
        // differ.
        EXPECT_EQ(logged.count(line), 1);
    }
}
