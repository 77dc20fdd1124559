// The level-complete screen on the real gameplay scene: what it reports and removes, the rate request on
// every third completion of a run and on level 15 (never once rated), vibration and the interstitial.
#include <gtest/gtest.h>

#include "frontend/PrefKeys.h"
#include "support/FrontEndHarness.h"

using frontendtest::Game;
using frontendtest::TempDir;
namespace keys = prefkeys;

namespace {

// Drives the level-complete panel in the real gameplay scene and checks its effects through the
// simulated device, the ad network, the reported events and the preference store. Tests launch a
// game over a temporary store, then call complete() for each finished level. That reloads the
// scene, so one completion affects the next only through what outlives a scene: the stored
// preferences and levelManager::levelCompCount.
class LevlComTest : public ::testing::Test {
protected:
    void SetUp() override { frontendtest::resetProcessState(); }

    std::unique_ptr<Game> launch(const char* viber = "On", int rated = 0) {
        return launchIn(dir.path, viber, rated);
    }
    static std::unique_ptr<Game> launchIn(const frontendtest::fs::path& path, const char* viber,
                                          int rated = 0) {
        {
            // This store closes before Game opens the same path, so the game finds the values at
            // startup. A null viber or zero rated leaves its key unset.
            auto store = platform::SqlitePreferenceStore::open(path);
            if (viber) store->setString(keys::kViber, viber);
            if (rated) store->setInt(keys::kIsRated, rated);
        }
        auto g = std::make_unique<Game>(path);
        LevelSelection::SelectedLevel = 1;
        g->start(scenes::kGameplay);
        MobAdsNetwork::instance->InitializeAds();
        g->engine.runFor(0.2);
        return g;
    }
    // A fresh gameplay scene for `level` whose mission shows the complete panel; true if the rate request
    // opened.
    static bool complete(Game& g, int level) {
        LevelSelection::SelectedLevel = level;
        g.engine.loadScene(scenes::kGameplay);
        g.engine.runFrames(2);
        platform::Time::setTimeScale(1);
        g.object("LevelCompl")->setActive(true);  // as the mission's completion does
        g.engine.runFrames(2);
        return g.active("RatePanel");
    }
    TempDir dir;
};

}  // namespace

TEST_F(LevlComTest, CompletionIsReportedTheRideRemovedAndAnInterstitialShown) {
    auto g = launch();
    // Baseline, so that only the completion's own vibration is counted.
    int vibrations = g->device->vibrations;
    complete(*g, 7);
    EXPECT_EQ(g->designCount("LevelComplete:levelNumber:7"), 1);
    EXPECT_FALSE(g->active("MotorBike"));
    EXPECT_FALSE(g->active("GamePlayBGM"));
    EXPECT_EQ(g->device->vibrations, vibrations + 1);
    EXPECT_EQ(g->ads->shownCount(platform::adsdk::AdFormat::Interstitial), 1);
    EXPECT_EQ(levelManager::levelCompCount, 1);
}

TEST_F(LevlComTest, VibratesOnlyWithVibrationOn) {
    // Null covers a player with no stored choice. The cast is needed because a bare nullptr would
    // stop the list's element type being deduced.
    for (const char* viber : {"Off", static_cast<const char*>(nullptr)}) {
        TempDir d;
        auto g = launchIn(d.path, viber);
        complete(*g, 2);
        EXPECT_EQ(g->device->vibrations, 0);
    }
}

TEST_F(LevlComTest, RateRequestOnEveryThirdCompletionAndOnLevelFifteen) {
    struct Step {
        int level;
        bool asks;
        int counterAfter;
    };
    // Level 15 asks with the counter at 1 and again straight after at 0, and clears it both times,
    // so level 9 gives 1.
    const Step steps[] = {
        {1, false, 1}, {2, false, 2}, {3, true, 0},  {4, false, 1}, {5, false, 2},
        {6, true, 0},  {8, false, 1}, {15, true, 0}, {15, true, 0}, {9, false, 1},
    };
    auto g = launch();
    for (const Step& s : steps) {
        SCOPED_TRACE("level " + std::to_string(s.level));
        EXPECT_EQ(complete(*g, s.level), s.asks);
        EXPECT_EQ(levelManager::levelCompCount, s.counterAfter);
    }
}

TEST_F(LevlComTest, OnceRatedThePanelNeverShowsAndTheCounterKeepsCounting) {
    for (int rated : {1, 5}) {
        TempDir d;
        auto g = launchIn(d.path, "On", rated);
        for (int level : {1, 2, 3, 15}) EXPECT_FALSE(complete(*g, level)) << level;
        // Nothing asks, so nothing clears the counter.
        EXPECT_EQ(levelManager::levelCompCount, 4);
    }
}

TEST_F(LevlComTest, RatingFromTheRequestStopsFurtherRequests) {
    auto g = launch();
    complete(*g, 1);
    complete(*g, 2);
    ASSERT_TRUE(complete(*g, 3));
    g->click("RateUs");
    EXPECT_EQ(g->prefs().getInt(keys::kIsRated), 1);
    // Level 6 is the third completion since the request and 15 asks by itself, so both triggers
    // are tried.
    for (int level : {4, 5, 6, 15}) EXPECT_FALSE(complete(*g, level)) << level;
}
