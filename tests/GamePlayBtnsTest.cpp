// The in-game buttons on the real gameplay scene: briefing OK, pause and resume, menu, restart, next level,
// rating, and the rewarded continue after a failed mission (online, offline, no video).
#include <gtest/gtest.h>

#include "frontend/GamePlayBtns.h"
#include "frontend/PrefKeys.h"
#include "mission/MissionScript.h"
#include "platform/Collider.h"
#include "platform/ui/Label.h"
#include "support/FrontEndHarness.h"

using frontendtest::Game;
using frontendtest::TempDir;
namespace keys = prefkeys;

namespace {

// Each test boots a game with play(), presses buttons by object name, and reads the outcome from
// the scene, the recorded sounds and advertisements, and static state such as Timer,
// tasksCompleted and LevelSelection. That static state outlives a Game, so SetUp resets the
// process before each test. fail() expects the briefing still open, because it dismisses it
// itself.
class GamePlayBtnsTest : public ::testing::Test {
protected:
    void SetUp() override { frontendtest::resetProcessState(); }

    std::unique_ptr<Game> play(int level, const char* sound = "On",
                               platform::adsdk::SimulatedAdConfig ads = {}) {
        {
            // The inner block releases this store before the Game opens the same directory, so the
            // game starts with these settings already written.
            auto store = platform::SqlitePreferenceStore::open(dir.path);
            store->setString(keys::kSound, sound);
            store->setString(keys::kMusic, "On");
        }
        auto g = std::make_unique<Game>(dir.path, -1, ads);
        // Has to be set before start(), since the gameplay scene builds the mission that is
        // selected when it loads.
        LevelSelection::SelectedLevel = level;
        g->start(scenes::kGameplay);
        MobAdsNetwork::instance->InitializeAds();
        return g;
    }
    // Lets the countdown run out after the briefing.
    static void fail(Game& g) {
        // Time stands still while the briefing is open, so it must be dismissed before the
        // shortened countdown can run out. The ASSERT macros need a void function and leave only
        // fail(); the calling test carries on after a failure here.
        g.click("DestOk");
        Timer::timeRemaining = 0.5f;
        ASSERT_TRUE(g.engine.runUntil([&] { return g.active("LevelFailed"); }, 3));
        // Gives the interstitial a frame to appear; without it the wait below could end before the
        // advertisement was up.
        g.engine.runFrames(1);
        // The failure's interstitial has to be closed before the panel can be pressed.
        ASSERT_TRUE(g.engine.runUntil([&] { return !g.ads->fullScreenShowing(); }, 10));
    }
    // Counts what was asked for, whether or not a video came back; shownCount() covers those that
    // were shown.
    static int rewardedRequests(Game& g) {
        int n = 0;
        for (auto& r : g.ads->requests()) n += r.format == platform::adsdk::AdFormat::Rewarded;
        return n;
    }
    static float timeScale() { return platform::Time::timeScale(); }
    // Belongs to the fixture, so it outlives the Game objects, which are local to the tests.
    TempDir dir;
};

}  // namespace

TEST_F(GamePlayBtnsTest, BriefingOkStartsTimeAndClosesThePanel) {
    auto g = play(1);
    EXPECT_TRUE(g->active("DestPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 0);
    int clicks = g->audio->count("click");
    g->click("DestOk");
    EXPECT_FALSE(g->active("DestPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_EQ(g->audio->count("click"), clicks + 1);
    float before = Timer::timeRemaining;
    g->engine.runFor(1);
    EXPECT_NEAR(Timer::timeRemaining, before - 1, 0.05);
}

TEST_F(GamePlayBtnsTest, PauseFreezesTimeAndSoundAndResumeLiftsBothWhateverTheSetting) {
    // Both passes share one directory; play() overwrites the sound setting, so the second game
    // starts with it off.
    for (const char* sound : {"On", "Off"}) {
        SCOPED_TRACE(sound);
        auto g = play(2, sound);
        g->click("DestOk");
        g->click("Pause");
        EXPECT_TRUE(g->active("PauseScreen"));
        EXPECT_TRUE(g->audio->paused());
        EXPECT_FLOAT_EQ(timeScale(), 0);
        float frozen = Timer::timeRemaining;
        g->engine.runFor(2);
        EXPECT_FLOAT_EQ(Timer::timeRemaining, frozen);
        g->click("Resume");
        EXPECT_FALSE(g->active("PauseScreen"));
        EXPECT_FALSE(g->audio->paused());  // sound effects audible until the next scene start
        EXPECT_FLOAT_EQ(timeScale(), 1);
        g->engine.runFor(1);
        // Asks for 0.9 of the second that ran, which leaves room for frame steps.
        EXPECT_LT(Timer::timeRemaining, frozen - 0.9f);
    }
}

TEST_F(GamePlayBtnsTest, MenuFromPauseReachesTheMenuWithTimeRunning) {
    auto g = play(3);
    g->click("DestOk");
    g->click("Pause");
    g->click("MenuPause");
    // The time scale belongs to the process, not the scene: a zero left over from the pause would
    // follow the player into the menu.
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_TRUE(g->active("MenuLoadScreen"));
    ASSERT_TRUE(g->runUntilScene(scenes::kMainMenu, 8));
    g->engine.runFrames(1);
    EXPECT_FLOAT_EQ(timeScale(), 1);
    EXPECT_TRUE(g->active("PrivPolicy") || g->active("MainMenu"));
}

TEST_F(GamePlayBtnsTest, RestartReloadsTheMissionWithTheCounterAtZero) {
    auto g = play(1);
    g->click("DestOk");
    auto* script = g->object("Level1Root")->getComponent<MissionScript>();
    platform::GameObject* target = nullptr;
    // Without a break, the last active task wins if several are active.
    for (auto* t : script->Tasks)
        if (t->activeInHierarchy()) target = t;
    ASSERT_NE(target, nullptr);
    auto* bikeCollider = g->object("MotorBike")->getComponent<platform::Collider>();
    // Stands in for riding to the target: each component gets the trigger call as if the bike had
    // entered, and those that ignore it do nothing.
    for (auto& c : target->components()) c->onTriggerEnter(*bikeCollider);
    g->engine.runFrames(2);
    EXPECT_EQ(tasksCompleted::completedTasks, 1);
    ASSERT_TRUE(g->engine.runUntil([&] { return g->active("Pause"); }, 8));  // hidden during the cut-scene

    // The scene is the same before and after a restart, so its number cannot show the reload. The
    // weak reference goes empty once the old panel is destroyed, which does.
    platform::Weak<platform::GameObject> oldPanel(g->object("DestPanel"));
    g->click("Pause");
    g->click("RestartPause");
    EXPECT_FLOAT_EQ(timeScale(), 1);
    ASSERT_TRUE(g->engine.runUntil([&] { return !oldPanel; }, 2));  // online reload: no advertisement hold
    g->engine.runFrames(1);
    EXPECT_EQ(g->scene(), scenes::kGameplay);
    // The counter is static and would keep its 1 across the reload unless the restart clears it.
    EXPECT_EQ(tasksCompleted::completedTasks, 0);
    EXPECT_EQ(LevelSelection::SelectedLevel, 1);
    EXPECT_TRUE(g->active("DestPanel"));
    EXPECT_TRUE(g->active("Level1Root"));
}

TEST_F(GamePlayBtnsTest, NextLevelLoadsTheFollowingMissionButOnLevelFifteenOnlyClicks) {
    auto g = play(14);
    GamePlayBtns* btns = g->object("GamePlayBtns")->getComponent<GamePlayBtns>();
    platform::Weak<platform::GameObject> oldPanel(g->object("DestPanel"));
    btns->NextLevel();
    EXPECT_EQ(LevelSelection::SelectedLevel, 15);
    EXPECT_TRUE(g->active("RestartLoadScreen"));
    ASSERT_TRUE(g->engine.runUntil([&] { return !oldPanel; }, 2));
    g->engine.runFrames(1);
    EXPECT_TRUE(g->active("Level15Root"));
    EXPECT_FALSE(g->active("Level14Root"));

    // The component found earlier went with the old scene, so it has to be looked up again.
    btns = g->object("GamePlayBtns")->getComponent<GamePlayBtns>();
    int clicks = g->audio->count("click");
    btns->NextLevel();
    // A frame for a load to show itself, had the press started one. From 14 the selection went to
    // 15; from 15 it must stay, not become 16.
    g->engine.runFrames(1);
    EXPECT_EQ(LevelSelection::SelectedLevel, 15);
    EXPECT_FALSE(g->active("RestartLoadScreen"));
    EXPECT_EQ(g->audio->count("click"), clicks + 1);
}

TEST_F(GamePlayBtnsTest, RateUsStoresTheRatingOpensTheStoreAndClosesThePanel) {
    auto g = play(1);
    g->object("RatePanel")->setActive(true);
    g->click("RateUs");
    EXPECT_EQ(g->prefs().getInt(keys::kIsRated), 1);
    EXPECT_FALSE(g->active("RatePanel"));
    // Stops the test here if no address was opened, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(g->device->openedUrls.empty());
    EXPECT_EQ(g->device->openedUrls.back(), "market://details?id=com.pillion.game");
}

TEST_F(GamePlayBtnsTest, RewardedContinueRestoresTheRideWithThreeMinutes) {
    auto g = play(4);
    fail(*g);
    EXPECT_FALSE(g->active("MotorBike"));
    EXPECT_FALSE(g->active("GamePlayBGM"));
    EXPECT_TRUE(g->active("WatchAd"));
    // Remembered so the check after the video can show that continuing keeps the mission's
    // progress.
    int tasks = tasksCompleted::completedTasks;
    g->click("ShowRewardedAd");
    EXPECT_EQ(g->ads->shownCount(platform::adsdk::AdFormat::Rewarded), 1);
    ASSERT_TRUE(g->engine.runUntil([&] { return !g->active("LevelFailed"); }, 10));
    g->engine.runFrames(1);
    // 180 s is the 3 minutes shown as 03:00; the tolerance covers the frames run since the clock
    // was set.
    EXPECT_NEAR(Timer::timeRemaining, 180, 0.05);
    EXPECT_TRUE(Timer::timerIsRunning);
    EXPECT_EQ(g->object("timeText")->getComponent<platform::ui::Label>()->text, "03:00");
    EXPECT_TRUE(g->active("MotorBike"));
    EXPECT_FALSE(g->active("WatchAd"));
    EXPECT_FALSE(g->active("GamePlayBGM"));  // the music stays off
    EXPECT_EQ(tasksCompleted::completedTasks, tasks);
    EXPECT_EQ(g->designCount("GamePlay:RewardGiven:4"), 1);
}

TEST_F(GamePlayBtnsTest, ContinueWithoutNetworkShowsNoInternetAndAsksForNoAd) {
    auto g = play(2);
    fail(*g);
    // Goes offline after the failure, so the failure itself and its interstitial happen with a
    // connection.
    g->setOnline(false);
    // A baseline rather than zero, as rewarded videos may already have been requested before the
    // click.
    int rewardedAsked = rewardedRequests(*g);
    g->click("ShowRewardedAd");
    EXPECT_TRUE(g->active("NoInternet"));
    EXPECT_EQ(g->ads->shownCount(platform::adsdk::AdFormat::Rewarded), 0);
    EXPECT_EQ(rewardedRequests(*g), rewardedAsked);
    g->click("CloseNoInternet");
    EXPECT_FALSE(g->active("NoInternet"));
    EXPECT_TRUE(g->active("LevelFailed"));
}

TEST_F(GamePlayBtnsTest, ContinueWithoutAVideoReportsTheFailureAndShowsNoAds) {
    platform::adsdk::SimulatedAdConfig nofill;
    // Requests go out but bring no advertisement, so the device is online and still has no video
    // to show. The ride must then stay ended, with the bike hidden.
    nofill.fill = platform::adsdk::FillMode::NoFill;
    auto g = play(6, "On", nofill);
    fail(*g);
    g->click("ShowRewardedAd");
    EXPECT_TRUE(g->active("NoAds"));
    EXPECT_EQ(g->designCount("GamePlay:RewardFail:6"), 1);
    EXPECT_FALSE(g->active("MotorBike"));
}
