// Timer: the countdown label and beep, the failure steps exactly once, standing still while frozen, and the
// countdown stopping once the complete panel shows.
#include <gtest/gtest.h>

#include "frontend/PrefKeys.h"
#include "mission/Timer.h"
#include "platform/Scene.h"
#include "platform/ui/Label.h"
#include "support/GameplayHarness.h"

namespace {

using missiontest::Gameplay;

std::string label(const Gameplay& g) {
    return g.object("timeText")->getComponent<platform::ui::Label>()->text;
}
int beeps(const Gameplay& g) {
    return g.audio->count("beep");
}
// Compares whole ids, so the mission number at the end of the id has to match the one given to the
// harness.
int designCount(const Gameplay& g, const std::string& id) {
    int n = 0;
    for (auto& d : g.analytics->designIds()) n += d == id;
    return n;
}

TEST(TimerTest, BriefingHoldsThreeMinutesAndTheFirstFrameAfterItShowsTwoFiftyNine) {
    Gameplay g(1);
    g.start();
    EXPECT_EQ(label(g), "03:00");
    g.engine.runFrames(120);
    EXPECT_EQ(label(g), "03:00");
    EXPECT_FLOAT_EQ(Timer::timeRemaining, 180);
    // The label drops the fraction, so the first sliver of a second taken off 180 already turns
    // 03:00 into 02:59.
    g.dismissBriefing();
    g.engine.runFrames(2);
    EXPECT_EQ(label(g), "02:59");
}

struct DisplayCase {
    float seconds;
    const char* text;
    bool beeps;
};

class TimerDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

// Seconds are cut, not rounded (65.5 gives 01:05), and minutes run past 59 without turning into
// hours (6000 / 60 = 100). The 10.5 and 11.2 rows sit on either side of the point where beeping
// begins.
INSTANTIATE_TEST_SUITE_P(
    Labels, TimerDisplayTest,
    ::testing::Values(DisplayCase{10.5f, "00:10", true}, DisplayCase{11.2f, "00:11", false},
                      DisplayCase{65, "01:05", false}, DisplayCase{65.5f, "01:05", false},
                      DisplayCase{187, "03:07", false}, DisplayCase{9, "00:09", true},
                      DisplayCase{0.4f, "00:00", true}, DisplayCase{6000, "100:00", false}));

TEST_P(TimerDisplayTest, ShowsMinutesAndSecondsAndBeepsInTheLastElevenSeconds) {
    const DisplayCase& c = GetParam();
    Gameplay g(2);
    g.start();
    g.dismissBriefing();
    g.runSeconds(1.1);  // a second of game time since the (never sounded) last beep
    Timer& timer = *g.object("Timer")->getComponent<Timer>();
    // Counted just before the call, so only a beep made by DisplayTime itself shows in the
    // difference.
    const int before = beeps(g);
    timer.DisplayTime(c.seconds);
    EXPECT_EQ(label(g), c.text);
    EXPECT_EQ(beeps(g) - before, c.beeps ? 1 : 0);
}

TEST(TimerTest, RunningOutBeepsEverySecondThenFailsExactlyOnce) {
    Gameplay g(2);
    platform::services().prefs->setString(prefkeys::kViber, "On");
    g.start();
    g.dismissBriefing();
    Timer::timeRemaining = 12.5f;
    g.runSeconds(1.0);
    EXPECT_EQ(beeps(g), 0) << "11.5 s left: nothing yet";
    // Longer than the 11.5 s left, so the clock reaches zero about 1.5 s before the checks below.
    g.runSeconds(13);
    // 10.99 ... 0.99 left: eleven beeps, one per full second.
    EXPECT_EQ(beeps(g), 11);
    EXPECT_EQ(label(g), "00:00");
    EXPECT_FALSE(Timer::timerIsRunning);
    // An exact comparison: the last frame's overshoot must not leave a small negative remainder.
    EXPECT_EQ(Timer::timeRemaining, 0);
    EXPECT_EQ(designCount(g, "LevelFail:levelNumber:2"), 1);
    EXPECT_TRUE(g.active("LevelFailed"));
    EXPECT_FALSE(g.active("MotorBike"));
    EXPECT_FALSE(g.active("GamePlayBGM"));
    EXPECT_EQ(g.device->vibrations, 1);
    // Keeps running past the failure, so a step repeated on later frames would raise the counts
    // above one.
    g.runSeconds(5);
    EXPECT_EQ(designCount(g, "LevelFail:levelNumber:2"), 1);
    EXPECT_EQ(g.device->vibrations, 1);
}

TEST(TimerTest, NoVibrationWhenItIsOff) {
    Gameplay g(2);
    platform::services().prefs->setString(prefkeys::kViber, "Off");
    g.start();
    g.dismissBriefing();
    Timer::timeRemaining = 0.5f;
    g.runSeconds(1);
    // Shows that the failure did happen, so the zero below comes from the setting and not from a
    // countdown still running.
    EXPECT_TRUE(g.active("LevelFailed"));
    EXPECT_EQ(g.device->vibrations, 0);
}

TEST(TimerTest, PauseHoldsTheLabelAndTheBeepClock) {
    Gameplay g(2);
    g.start();
    g.dismissBriefing();
    Timer::timeRemaining = 30;
    g.runSeconds(1);
    platform::Time::setTimeScale(0);
    // One frame at time scale 0 before the readings are taken, so the baseline belongs to the
    // frozen state.
    g.engine.runFrames(1);
    const std::string shown = label(g);
    const float left = Timer::timeRemaining;
    // An unfrozen clock would fall from about 29 to about 9 here, changing the label and entering
    // the beeping range, so all three checks would notice.
    g.runSeconds(20);
    EXPECT_EQ(label(g), shown);
    EXPECT_FLOAT_EQ(Timer::timeRemaining, left);
    EXPECT_EQ(beeps(g), 0);
}

TEST(TimerTest, TimeRunningOutWhileTheLastDropOffPlaysDoesNotFailTheMission) {
    Gameplay g(9);
    g.start();
    g.dismissBriefing();
    g.reachActive(9);
    g.runSeconds(missiontest::kCutScene);
    g.reachActive(9);
    Timer::timeRemaining = 2;  // would run out inside the completion wait
    // Outlasts the 2 s left on the clock as well as the wait before the complete panel.
    g.runSeconds(5.1);
    EXPECT_TRUE(g.active("LevelCompl"));
    EXPECT_FALSE(g.active("LevelFailed"));
    EXPECT_EQ(designCount(g, "LevelFail:levelNumber:9"), 0);
}

TEST(TimerTest, CompletedMissionCannotFailBehindItsCompletePanel) {
    Gameplay g(7);
    g.start();
    g.dismissBriefing();
    g.reachActive(7);
    g.runSeconds(missiontest::kCutScene);
    g.reachActive(7);
    // Little time left: it would run out a few seconds after the panel shows.
    Timer::timeRemaining = 8;
    g.runSeconds(5.1);
    ASSERT_TRUE(g.active("LevelCompl"));
    EXPECT_FALSE(Timer::timerIsRunning);
    // Had the clock kept going, about 8 - 5.1 = 2.9 s would remain, so ten more seconds would be
    // ample for a late failure to appear.
    g.runSeconds(10);
    EXPECT_FALSE(g.active("LevelFailed"));
    EXPECT_EQ(designCount(g, "LevelFail:levelNumber:7"), 0);
}

}  // namespace
