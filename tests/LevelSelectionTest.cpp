// The level selection on a real preference file: lock overlays from the stored progress, presses on open and
// locked levels, the rewarded unlock through the ad manager and the simulated network, offline, settings.
#include <gtest/gtest.h>

#include "frontend/PrefKeys.h"
#include "support/FrontEndHarness.h"

using frontendtest::Game;
using frontendtest::TempDir;
namespace keys = prefkeys;

namespace {

// Each test gets its own temporary directory with a real preference store, filled before the game
// opens it. Tests that loop over several cases make a further directory per case, so that no
// progress carries over.
class LevelSelectionTest : public ::testing::Test {
protected:
    // Static values such as the selected level survive from one test to the next, so they are
    // reset before each launch.
    void SetUp() override { frontendtest::resetProcessState(); }

    // A launch straight into the level selection with the ad network ready; -1 leaves "OpenLevels" absent.
    std::unique_ptr<Game> launch(int openLevels, const char* viber = "Off",
                                 platform::adsdk::SimulatedAdConfig ads = {}) {
        return launchIn(dir.path, openLevels, viber, ads);
    }
    static std::unique_ptr<Game> launchIn(const frontendtest::fs::path& path, int openLevels,
                                          const char* viber = "Off",
                                          platform::adsdk::SimulatedAdConfig ads = {}) {
        {
            // The inner block closes the store before the game opens the same directory.
            auto store = platform::SqlitePreferenceStore::open(path);
            // Any negative number leaves the key absent, so a damaged value such as -7 cannot be
            // stored through here; the overlay test writes it directly.
            if (openLevels >= 0) store->setInt(keys::kOpenLevels, openLevels);
            if (viber) store->setString(keys::kViber, viber);
        }
        auto g = std::make_unique<Game>(path, -1, ads);
        g->start(scenes::kLevelSelection);
        MobAdsNetwork::instance->InitializeAds();
        // Waits for a rewarded video, but no longer than the limit. The result is not checked,
        // because a launch with a NoFill network gets no video and must still return a running
        // game.
        g->engine.runUntil([] { return MobAdsNetwork::rewardedAd && MobAdsNetwork::rewardedAd->isLoaded(); },
                           2);
        return g;
    }
    static bool locked(Game& g, int level) { return g.active("Level" + std::to_string(level) + "Lock"); }
    // Collects in ascending order, so that the result can be compared directly with range().
    static std::vector<int> lockedLevels(Game& g) {
        std::vector<int> out;
        for (int i = 1; i <= 15; ++i)
            if (locked(g, i)) out.push_back(i);
        return out;
    }
    // Both ends are included: range(5, 15) gives the eleven levels from 5 to 15.
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        for (int i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    TempDir dir;
};

}  // namespace

TEST_F(LevelSelectionTest, LockOverlaysFollowTheStoredProgress) {
    struct Case {
        int stored;
        std::vector<int> locked;
    };
    // A stored number is the highest open level: 4 leaves 5 to 15 locked. Absent, 0 and negative
    // values still leave level 1 open, and 16, above the last level, locks nothing.
    const Case cases[] = {
        {-1, range(2, 15)}, {0, range(2, 15)}, {1, range(2, 15)},  {4, range(5, 15)},
        {15, {}},           {16, {}},          {-7, range(2, 15)},  // a damaged store opens level 1 only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("OpenLevels " + std::to_string(c.stored));
        TempDir d;
        // Here -1 alone stands for an absent key, so -7 really is written. The store is a
        // temporary and is closed again before the game opens the directory.
        if (c.stored != -1)
            platform::SqlitePreferenceStore::open(d.path)->setInt(keys::kOpenLevels, c.stored);
        Game g(d.path, scenes::kLevelSelection);
        EXPECT_EQ(lockedLevels(g), c.locked);
        // Comparing the whole list shows that opening the screen sends this one event and no
        // other.
        EXPECT_EQ(g.designIds(), std::vector<std::string>{"LevelSelection:LevelSelection:1"});
    }
}

TEST_F(LevelSelectionTest, OpenLevelClicksAndShowsTheLoadingScreenAfterThreeTenths) {
    auto g = launch(4);
    int sounds = g->audio->count("click");
    g->click("Level3");
    EXPECT_EQ(LevelSelection::SelectedLevel, 3);
    EXPECT_EQ(g->audio->count("click"), sounds + 1);
    EXPECT_EQ(g->designCount("LevelSelection:LevelSelected:1"), 1);
    // 0.25 s is still inside the delay of 0.3 s; the further 0.1 s below brings it to 0.35 s, just
    // past it.
    g->engine.runFor(0.25);
    EXPECT_FALSE(g->active("LoadScreen"));
    g->engine.runFor(0.1);
    EXPECT_TRUE(g->active("LoadScreen"));
    EXPECT_TRUE(g->runUntilScene(scenes::kGameplay, 8));
}

TEST_F(LevelSelectionTest, LockedPressesOfferTheNextLevelAndIgnoreTheRest) {
    // With no stored progress only level 1 is open, so level 2 is the next one and level 3 lies
    // beyond it.
    auto g = launch(-1, "On");
    g->click("Level3");  // beyond the next one: nothing but the vibration
    // A press changes the selection even when the level is locked; the last test depends on this
    // too.
    EXPECT_EQ(LevelSelection::SelectedLevel, 3);
    EXPECT_FALSE(g->active("WatchAd"));
    EXPECT_EQ(g->device->vibrations, 1);
    g->click("Level2");  // the next one: the offer
    EXPECT_EQ(LevelSelection::SelectedLevel, 2);
    EXPECT_TRUE(g->active("WatchAd"));
    EXPECT_EQ(g->device->vibrations, 2);
    // One second is well past the 0.3 s entry delay, so a wrongly scheduled start would have shown
    // the loading screen by now.
    g->engine.runFor(1);
    EXPECT_FALSE(g->active("LoadScreen"));
    EXPECT_EQ(g->designCount("LevelSelection:LevelSelected:1"), 0);
    EXPECT_EQ(g->audio->count("click"), 0);
    g->click("CloseWatchAd");
    EXPECT_FALSE(g->active("WatchAd"));
}

TEST_F(LevelSelectionTest, VibrationFollowsTheStoredSettingWithoutWritingADefault) {
    // The null pointer stands for a key that was never stored.
    for (const char* viber : {"Off", static_cast<const char*>(nullptr)}) {
        TempDir d;
        if (viber) platform::SqlitePreferenceStore::open(d.path)->setString(keys::kViber, viber);
        Game g(d.path, scenes::kLevelSelection);
        g.click("Level1");
        // Level 1 is open and level 5 locked, so both kinds of press are tried without a
        // vibration.
        g.click("Level5");
        EXPECT_EQ(g.device->vibrations, 0);
        EXPECT_EQ(g.prefs().getString(keys::kViber), viber ? viber : "");
    }
}

TEST_F(LevelSelectionTest, SoundSettingSetsThePauseOrIsStoredAsOn) {
    {
        TempDir d;
        platform::SqlitePreferenceStore::open(d.path)->setString(keys::kSound, "Off");
        Game g(d.path, scenes::kLevelSelection);
        EXPECT_TRUE(g.audio->paused());
    }
    {
        TempDir d;
        Game g(d.path);
        // Paused by hand before the screen starts: the absent setting is stored as "On", but the
        // pause is not lifted. Only a stored setting changes it.
        g.engine.services().audio->setPaused(true);
        g.start(scenes::kLevelSelection);
        EXPECT_EQ(g.prefs().getString(keys::kSound), "On");
        EXPECT_TRUE(g.audio->paused());  // left as it was
    }
}

TEST_F(LevelSelectionTest, RewardedUnlockOpensTheNextLevel) {
    struct Case {
        int stored;
        int level;
        int expected;
    };
    // The first case starts without stored progress and goes straight to 2; the second goes from 4
    // to 5. In both the reward opens exactly one level, so the one after it must stay locked.
    for (const Case& c : {Case{-1, 2, 2}, Case{4, 5, 5}}) {
        SCOPED_TRACE("OpenLevels " + std::to_string(c.stored));
        TempDir d;
        auto g = launchIn(d.path, c.stored);
        std::string name = "Level" + std::to_string(c.level);
        g->click(name);
        g->click("Watch");
        EXPECT_TRUE(g->active("WatchAd"));  // the offer stays open behind the video
        // The offer closes once the reward has been given, so its disappearance marks the end of
        // the video.
        ASSERT_TRUE(g->engine.runUntil([&] { return !g->active("WatchAd"); }, 10));
        g->engine.runFrames(1);
        EXPECT_EQ(g->prefs().getInt(keys::kOpenLevels), c.expected);
        EXPECT_FALSE(locked(*g, c.level));
        EXPECT_TRUE(locked(*g, c.level + 1));
        EXPECT_EQ(g->designCount("LevelSelection:RewardGiven:" + std::to_string(c.level)), 1);
        // The same button that led to the offer now enters the level, without the scene being
        // loaded again.
        g->click(name);  // now it enters
        EXPECT_EQ(g->designCount("LevelSelection:LevelSelected:1"), 1);
    }
}

TEST_F(LevelSelectionTest, WatchWhileOfflineShowsNoInternetAndKeepsTheOffer) {
    auto g = launch(-1);
    g->click("Level2");
    g->setOnline(false);
    // Taken after going offline and before the press, so that the comparison below shows the press
    // itself asks the network for nothing.
    size_t requests = g->ads->requests().size();
    g->click("Watch");
    EXPECT_TRUE(g->active("NoInternet"));
    EXPECT_TRUE(g->active("WatchAd"));
    EXPECT_EQ(g->ads->shownCount(platform::adsdk::AdFormat::Rewarded), 0);
    EXPECT_EQ(g->ads->requests().size(), requests);
    g->click("CloseNoInternet");
    EXPECT_FALSE(g->active("NoInternet"));
    EXPECT_TRUE(g->active("WatchAd"));
}

TEST_F(LevelSelectionTest, NoVideoReportsTheFailureAndShowsNoAds) {
    platform::adsdk::SimulatedAdConfig nofill;
    // The network answers but has no video to give, which leads to a different panel than being
    // offline.
    nofill.fill = platform::adsdk::FillMode::NoFill;
    auto g = launch(-1, "Off", nofill);
    g->click("Level2");
    g->click("Watch");
    EXPECT_TRUE(g->active("NoAds"));
    EXPECT_TRUE(g->active("WatchAd"));
    EXPECT_EQ(g->designCount("LevelSelection:RewardFail:2"), 1);
    // The key was never stored and still reads as 0: a failed video leaves no trace in the
    // progress.
    EXPECT_EQ(g->prefs().getInt(keys::kOpenLevels), 0);
    EXPECT_TRUE(locked(*g, 2));
}

TEST_F(LevelSelectionTest, ARewardForALevelThatIsNoLongerNextUnlocksNothing) {
    auto g = launch(4);
    g->click("Level5");
    // The offer was made for level 5 when 4 was stored. With 6 stored the next level is 7, so the
    // reward for 5 must be dropped; writing it would set the progress back from 6 to 5.
    g->prefs().setInt(keys::kOpenLevels, 6);  // progress moved on meanwhile
    g->click("Watch");
    ASSERT_TRUE(g->engine.runUntil([&] { return !g->active("WatchAd"); }, 10));
    g->engine.runFrames(1);
    EXPECT_EQ(g->prefs().getInt(keys::kOpenLevels), 6);
    // Level 6 was locked when the screen opened with 4 stored, yet the press enters it, because
    // the press goes by the stored value.
    g->click("Level6");  // the screen follows the store
    EXPECT_EQ(g->designCount("LevelSelection:LevelSelected:1"), 1);
}

TEST_F(LevelSelectionTest, BackReturnsToTheMenuAndQuittingHereIsReported) {
    auto g = launch(-1);
    g->engine.shutdown();
    EXPECT_EQ(g->designIds().back(), "LevelSelection:QuitGame:1");
    // The first game has to be gone before a second one opens the same directory.
    g.reset();
    Game h(dir.path, scenes::kLevelSelection);
    h.click("BackBtn");
    EXPECT_EQ(h.scene(), scenes::kMainMenu);
}

TEST_F(LevelSelectionTest, ALockedPressDuringTheEntryDelayDoesNotStartTheLockedLevel) {
    auto g = launch(2);
    // Starts the entry delay for level 2; the next press falls inside it and overwrites the
    // selection with 9.
    g->click("Level2");
    g->click("Level9");  // locked, within the 0.3 s
    EXPECT_EQ(LevelSelection::SelectedLevel, 9);
    g->engine.runFor(0.35);
    EXPECT_TRUE(g->active("LoadScreen"));
    // When the delay ends, the selection is back at the level whose entry was started, so the
    // later press on 9 has no effect on the mission.
    EXPECT_EQ(LevelSelection::SelectedLevel, 2);
    ASSERT_TRUE(g->runUntilScene(scenes::kGameplay, 8));
    g->engine.runFrames(1);
    // Checks the mission that really runs, not just the stored selection.
    EXPECT_TRUE(g->active("Level2Root"));
}
