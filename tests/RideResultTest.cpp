// The ride's result: stars against par at the boundaries, the mission clock over real missions (briefing and
// pause stand still, legs end at the drop-offs, the time left), the complete panel with its stars, times and
// new best kept in a real prefs.db and shown on the level-selection tiles, an assisted ride that earns
// nothing, the passengers' sentence and the split toasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/BestTimes.h"
#include "frontend/ResultPanel.h"
#include "frontend/SplitToast.h"
#include "mission/MissionClock.h"
#include "mission/RideAssist.h"
#include "mission/RideResult.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/ai/Autopilot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/FrontEndHarness.h"
#include "support/GameplayHarness.h"
#include "support/TempDir.h"

namespace {

using missiontest::Gameplay;
using missiontest::kCutScene;

constexpr double kFrame = 1.0 / 60;

// --- stars, times, words
// ------------------------------------------------------------------------------------

struct StarCase {
    int timeMs;
    int par;
    bool assisted;
    int stars;
};

TEST(RideResultTest, StarsAtParAndAtOneAndAQuarterAndOneAndAHalfTimesPar) {
    const std::vector<StarCase> cases = {
        {1, 40, false, 3},
        {40000, 40, false, 3},
        {40001, 40, false, 2},
        {50000, 40, false, 2},
        {50001, 40, false, 1},
        {60000, 40, false, 1},
        {60001, 40, false, 0},
        {600000, 40, false, 0},
        // A par whose 1.25 and 1.5 times fall between whole seconds.
        {43750, 35, false, 2},
        {43751, 35, false, 1},
        {52500, 35, false, 1},
        {52501, 35, false, 0},
        // Assisted: nothing, even well within par; no par: nothing to earn stars against.
        {10000, 40, true, 0},
        {40000, 0, false, 0},
    };
    for (const StarCase& c : cases)
        EXPECT_EQ(RideResult::starsFor(c.timeMs, c.par, c.assisted), c.stars)
            << c.timeMs << " ms against " << c.par << " s" << (c.assisted ? ", assisted" : "");

    // From the clock: the time is rounded to the millisecond before it meets the boundary.
    MissionTiming t;
    t.par = 40;
    t.elapsed = 40.0004;
    t.timeLeft = 139.9996;
    RideResult r = RideResult::of(t);
    EXPECT_EQ(r.timeUsedMs, 40000);
    EXPECT_EQ(r.timeLeftMs, 140000);
    EXPECT_EQ(r.stars, 3);
    EXPECT_TRUE(r.countsForBest());
    t.assisted = true;
    r = RideResult::of(t);
    EXPECT_EQ(r.stars, 0);
    EXPECT_FALSE(r.countsForBest());
}

TEST(RideResultTest, TimesParsAndWords) {
    EXPECT_EQ(RideResult::formatTime(0), "0:00.0");
    EXPECT_EQ(RideResult::formatTime(65399), "1:05.3");
    EXPECT_EQ(RideResult::formatTime(3600000), "60:00.0");
    EXPECT_EQ(RideResult::formatTime(-20), "0:00.0");
    EXPECT_EQ(RideResult::formatTime(35000, false), "0:35");

    EXPECT_EQ(RideResult::parFor(21.2), 25);
    EXPECT_EQ(RideResult::parFor(25.0), 25);
    EXPECT_EQ(RideResult::parFor(25.01), 30);
    EXPECT_EQ(RideResult::parLegFor(42.1), 43);

    EXPECT_EQ(ResultPanel::arrivedText(1), "Your passenger arrived safe and sound.");
    EXPECT_EQ(ResultPanel::arrivedText(2), "Both your passengers arrived safe and sound.");
    EXPECT_EQ(ResultPanel::arrivedText(12), "All 12 of your passengers arrived safe and sound.");

    RideResult r;
    r.timeUsedMs = 30000;
    EXPECT_EQ(ResultPanel::bestText(r, true, 0), "NEW BEST!");
    EXPECT_EQ(ResultPanel::bestText(r, true, 34040), "NEW BEST! 4.0 s faster");
    EXPECT_EQ(ResultPanel::bestText(r, false, 29990), "Your best: 0:29.9");
    r.assisted = true;
    EXPECT_EQ(ResultPanel::bestText(r, false, 29990), "Shown the way: no stars and no best time.");

    EXPECT_EQ(SplitToast::legText(0, 2, 42.9, 43), "Leg 1 of 2: 0:42.9, 0.1 s under par");
    EXPECT_EQ(SplitToast::legText(1, 2, 45.02, 45), "Leg 2 of 2: 0:45.0, on par");
    EXPECT_EQ(SplitToast::legText(2, 5, 61.5, 58), "Leg 3 of 5: 1:01.5, 3.5 s over par");
    EXPECT_EQ(SplitToast::legText(0, 1, 21.15, 22), "Drop-off: 0:21.1, 0.9 s under par");
}

// --- the clock over real missions ------------------------------------------------------------------------

MissionClock& clockOf(const Gameplay& g) {
    return *g.object("MissionClock")->getComponent<MissionClock>();
}

TEST(MissionClockTest, EveryMissionCarriesItsParItsLegsAndItsPassengers) {
    // Passengers: one per pick-up of the single-passenger missions (two in mission 5), a group per pick-up
    // of the others.
    const int passengers[15] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 4, 6, 6, 9, 12, 10};
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE(level);
        Gameplay g(level);
        g.start();
        const MissionTiming& t = clockOf(g).timing;
        const MissionScript& script = g.script(level);
        EXPECT_EQ(t.level, level);
        EXPECT_EQ(t.passengers, passengers[level - 1]);
        EXPECT_EQ(t.par % 5, 0);
        EXPECT_GT(t.par, 0);
        EXPECT_LT(t.par, script.data().countdown);
        int dropOffs = 0, legSum = 0;
        for (int k = 0; k < script.taskCount(); ++k) dropOffs += script.isDropOff(k);
        for (int leg : t.parLegs) legSum += leg;
        EXPECT_EQ(static_cast<int>(t.parLegs.size()), dropOffs);
        EXPECT_TRUE(script.isDropOff(script.taskCount() - 1)) << "a ride ends with a drop-off";
        // Each leg rounds up by under a second and the whole by under 5 s.
        EXPECT_GE(legSum, t.par - 5);
        EXPECT_LE(legSum, t.par + dropOffs);
    }
}

TEST(MissionClockTest, CountsTheRideNotTheBriefingOrThePauseAndEndsALegAtEachDropOff) {
    Gameplay g(6);  // two passengers, one after the other: two legs
    g.start();
    MissionClock& clock = clockOf(g);
    g.runSeconds(2);  // the briefing is open: time stands still
    EXPECT_DOUBLE_EQ(clock.timing.elapsed, 0);

    g.dismissBriefing();
    g.runSeconds(10);
    g.reachActive(6);  // first pick-up
    g.runSeconds(kCutScene + 3);
    platform::Time::setTimeScale(0);
    g.runSeconds(5);  // paused
    platform::Time::setTimeScale(1);
    g.runSeconds(1);
    g.reachActive(6);  // first drop-off
    const MissionTiming& t = clock.timing;
    ASSERT_EQ(t.legs.size(), 1u);
    EXPECT_NEAR(t.legs[0], 10 + kCutScene + 4, 2 * kFrame);
    EXPECT_NEAR(t.elapsed + Timer::timeRemaining, g.script(6).data().countdown, 2 * kFrame);
    EXPECT_FALSE(t.finished);

    g.runSeconds(kCutScene);
    g.reachActive(6);  // second pick-up
    g.runSeconds(kCutScene + 2);
    g.reachActive(6);  // the last drop-off: the clock stands
    ASSERT_EQ(t.legs.size(), 2u);
    EXPECT_NEAR(t.legs[1], 2 * kCutScene + 2, 2 * kFrame);
    EXPECT_NEAR(t.legs[0] + t.legs[1], t.elapsed, 1e-9);
    EXPECT_TRUE(t.finished);
    EXPECT_FLOAT_EQ(static_cast<float>(t.timeLeft), Timer::timeRemaining);
    const double used = t.elapsed;
    g.runSeconds(6);
    EXPECT_TRUE(g.active("LevelCompl"));
    EXPECT_DOUBLE_EQ(t.elapsed, used);
}

TEST(MissionClockTest, Mission5EndsALegAtBothDropOffs) {
    Gameplay g(5);
    g.start();
    g.dismissBriefing();
    for (int task = 0; task < 3; ++task) {
        g.runSeconds(3);
        g.reachActive(5);
        g.runSeconds(task == 1 ? 2 * kCutScene + 6 : kCutScene);
    }
    const MissionTiming& t = clockOf(g).timing;
    EXPECT_EQ(t.legs.size(), 2u);
    EXPECT_TRUE(t.finished);
}

TEST(SplitToastTest, ShowsEachLegAgainstItsParForAFewSecondsOfGameTime) {
    Gameplay g(6);
    g.start();
    g.dismissBriefing();
    const MissionTiming& t = clockOf(g).timing;
    auto text = [&] { return g.object("SplitText")->getComponent<platform::ui::Label>()->text; };
    auto colour = [&] { return g.object("SplitToast")->getComponent<platform::ui::Image>()->color; };
    auto* toast = g.object("GamePlayBtns")->getComponent<SplitToast>();

    g.runSeconds(1);
    EXPECT_FALSE(g.active("SplitToast"));
    g.reachActive(6);
    g.runSeconds(kCutScene + 1);
    EXPECT_FALSE(g.active("SplitToast")) << "a pick-up ends no leg";
    g.reachActive(6);
    g.runSeconds(2 * kFrame);
    EXPECT_TRUE(g.active("SplitToast"));
    EXPECT_EQ(text(), SplitToast::legText(0, 2, t.legs[0], t.parLegs[0]));
    EXPECT_EQ(colour(), toast->underPar);

    // Game time: a pause holds it.
    platform::Time::setTimeScale(0);
    g.runSeconds(SplitToast::kShowSeconds + 1);
    EXPECT_TRUE(g.active("SplitToast"));
    platform::Time::setTimeScale(1);
    g.runSeconds(SplitToast::kShowSeconds);
    EXPECT_FALSE(g.active("SplitToast"));

    // A slow second leg: over its par, in the other colour.
    g.reachActive(6);
    g.runSeconds(t.parLegs[1] + 1);
    g.reachActive(6);
    g.runSeconds(2 * kFrame);
    EXPECT_TRUE(g.active("SplitToast"));
    EXPECT_NE(text().find("s over par"), std::string::npos) << text();
    EXPECT_EQ(colour(), toast->overPar);
}

// --- the complete panel, the store and the tiles ---------------------------------------------------------

struct Ride {
    double seconds;  // about the time the ride takes
    bool assisted;
    int stars;
    bool newBest;
};

// Mission 3 (par 25 s) ridden in about `ride.seconds` on a real prefs.db in `dir`, to its complete panel.
void rideMission3(const testsupport::TempDir& dir, const Ride& ride, RideResult& out) {
    Gameplay g(3);
    g.engine.services().prefs = platform::SqlitePreferenceStore::open(dir.path.string());
    g.start();
    g.dismissBriefing();
    MissionClock& clock = clockOf(g);
    g.runSeconds(1);
    g.reachActive(3);
    if (ride.assisted) {
        // Shown the way from the pause panel, then taken back at once.
        g.object("GamePlayBtns")->getComponent<RideAssist>()->Engage();
        g.runSeconds(kFrame);
        g.bike()->getComponent<platform::Autopilot>()->engaged = false;
    }
    g.runSeconds(ride.seconds - 1);
    g.reachActive(3);
    g.runSeconds(5.2);
    ASSERT_TRUE(g.active("LevelCompl"));
    out = RideResult::of(clock.timing);

    auto label = [&](const char* name) { return g.object(name)->getComponent<platform::ui::Label>()->text; };
    EXPECT_EQ(label("LevelComplText"), "Your passenger arrived safe and sound.");
    EXPECT_EQ(label("ResultTimes"), "Time " + RideResult::formatTime(out.timeUsedMs) +
                                        "  |  Par 0:25  |  Left " + RideResult::formatTime(out.timeLeftMs));
    EXPECT_NEAR(out.timeUsedMs + out.timeLeftMs, 180000, 40);
    const std::string best = label("ResultBest");
    if (ride.assisted)
        EXPECT_EQ(best.rfind("Shown the way", 0), 0u) << best;
    else
        EXPECT_EQ(best.rfind("NEW BEST!", 0) == 0, ride.newBest) << best;
    auto* panel = g.object("LevelCompl")->getComponent<ResultPanel>();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel->stars[i]->color, i < ride.stars ? panel->earned : panel->missed) << "star " << i + 1;
    EXPECT_EQ(out.stars, ride.stars);
    // The panel keeps the focus on going on.
    EXPECT_EQ(g.object("NextLevel")->getComponent<platform::ui::Button>()->focusPriority, 1);
}

TEST(ResultPanelTest, ANewBestIsStoredAndShownAndNeitherASlowerNorAnAssistedRideReplacesIt) {
    const testsupport::TempDir dir{"pillion-best"};
    auto stored = [&](const std::string& key) {
        return platform::SqlitePreferenceStore::open(dir.path.string())->getInt(key);
    };
    const std::vector<Ride> rides = {
        {34, false, 1, true},   // 1.36 × par: one star, the first best
        {30, false, 2, true},   // 1.2 × par: two stars and faster
        {36, false, 1, false},  // slower: no best, and the two stars stay
        {12, true, 0, false},   // shown the way: nothing, however fast
        {20, false, 3, true},   // within par
    };
    int bestMs = 0, bestStars = 0;
    for (size_t i = 0; i < rides.size(); ++i) {
        SCOPED_TRACE("ride " + std::to_string(i + 1));
        RideResult r;
        rideMission3(dir, rides[i], r);
        if (rides[i].newBest) bestMs = r.timeUsedMs;
        if (!rides[i].assisted) bestStars = std::max(bestStars, r.stars);
        EXPECT_EQ(stored(BestTimes::timeKey(3)), bestMs);
        EXPECT_EQ(stored(BestTimes::starsKey(3)), bestStars);
    }
    EXPECT_EQ(stored("OpenLevels"), 0) << "mission 3 opened nothing here; the unlock is its own";

    // The level selection shows the best on mission 3's tile and nothing on the others.
    frontendtest::Game game(dir.path, scenes::kLevelSelection);
    auto* tile = game.object("Level3Best");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->activeInHierarchy());
    EXPECT_EQ(tile->getComponent<platform::ui::Label>()->text, RideResult::formatTime(bestMs));
    for (int i = 1; i <= 3; ++i) {
        auto* star = game.object("Level3Star" + std::to_string(i));
        EXPECT_TRUE(star->activeInHierarchy());
        EXPECT_EQ(star->getComponent<platform::ui::Image>()->color, platform::Color::rgb(1.0f, 0.84f, 0.25f));
    }
    EXPECT_FALSE(game.object("Level4Best")->activeInHierarchy());
    EXPECT_FALSE(game.object("Level1Star1")->activeInHierarchy());
}

TEST(BestTimesTest, ReadsWhatAHandEditedStoreHoldsSafely) {
    platform::Engine engine;
    auto& prefs = *engine.services().prefs;
    prefs.setInt(BestTimes::timeKey(2), -300);
    prefs.setInt(BestTimes::timeKey(4), 41000);
    prefs.setInt(BestTimes::starsKey(4), 9);
    prefs.setString(BestTimes::timeKey(5), "fast");
    EXPECT_FALSE(BestTimes::of(2).has_value());
    EXPECT_FALSE(BestTimes::of(5).has_value());
    ASSERT_TRUE(BestTimes::of(4).has_value());
    EXPECT_EQ(BestTimes::of(4)->stars, 3);
    // A stored time of nothing is beaten by any ride.
    RideResult r;
    r.timeUsedMs = 50000;
    r.stars = 1;
    EXPECT_TRUE(BestTimes::record(2, r));
    EXPECT_EQ(BestTimes::of(2)->timeMs, 50000);
}

}  // namespace
