// "Show me the way" on the real gameplay scene with real physics: from the pause panel the autopilot rides
// to the next stop with the countdown running and gives the bike back there; any riding input of the
// player's takes it back at once, and the mission counts as assisted either way.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/GamePlayBtns.h"
#include "mission/RideAssist.h"
#include "platform/Input.h"
#include "platform/ai/Autopilot.h"
#include "platform/ui/UiEvents.h"
#include "support/GameplayHarness.h"

using missiontest::Gameplay;
using platform::Key;

namespace {

// Checks the handover of the bike between player and autopilot in a running gameplay scene. The
// fixture starts the scene and clears the briefing, and a helper pauses and clicks the button that
// engages the autopilot. The tests then advance frames or seconds and compare the autopilot's
// state, the on-screen hint and the rider input. Key state is global to the process, so it has to
// be released between cases and after each test.
class RideAssistTest : public ::testing::Test {
protected:
    RideAssistTest() : g(1) {
        g.start();
        g.dismissBriefing();
        g.runSeconds(0.5);
    }
    // Runs even when a failed ASSERT leaves the test body early, so a key still held there cannot
    // leak into the next test through the static Input.
    ~RideAssistTest() override {
        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space})
            platform::Input::setKey(k, false);
    }

    RideAssist& assist() { return *g.object("GamePlayBtns")->getComponent<RideAssist>(); }
    platform::Autopilot& pilot() { return *g.bike()->getComponent<platform::Autopilot>(); }
    // Pauses and presses "show me the way" on the pause panel.
    void showTheWay() {
        g.object("GamePlayBtns")->getComponent<GamePlayBtns>()->Pause();
        g.engine.runFrames(1);
        // A failed ASSERT returns from this helper only, not from the calling test, so callers
        // check for themselves that the autopilot is engaged.
        ASSERT_TRUE(platform::ui::clickByName("ShowTheWay"));
        g.engine.runFrames(1);
    }

    Gameplay g;
};

}  // namespace

TEST_F(RideAssistTest, RidesToTheNextStopWithTheClockRunningThenHandsTheBikeBack) {
    EXPECT_FALSE(assist().assisted());
    showTheWay();
    EXPECT_FALSE(g.active("PauseScreen"));
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    EXPECT_TRUE(pilot().engaged);
    EXPECT_TRUE(g.active("AssistHint"));
    EXPECT_TRUE(assist().assisted());

    // Sampled once the ride has begun: from 100, for example, the clock must have fallen below 95
    // by the time the stop is reached.
    const float clock = Timer::timeRemaining;
    ASSERT_TRUE(g.engine.runUntil([] { return tasksCompleted::completedTasks == 1; }, 90));
    EXPECT_LT(Timer::timeRemaining, clock - 5) << "the countdown ran while the autopilot rode";
    g.engine.runFrames(1);
    EXPECT_FALSE(pilot().engaged) << "the stop is reached: the player rides the next leg";
    EXPECT_FALSE(g.active("AssistHint"));

    // After the cut-scene, nobody drives: the bike stays at the stop.
    g.runSeconds(missiontest::kCutScene + 3);
    EXPECT_TRUE(g.active("Controlls"));
    // No key is held here, so a bike still moving at 0.5 or more would mean something was driving
    // it.
    EXPECT_LT(glm::length(g.bike()->getComponent<platform::RigidBody>()->velocity), 0.5f);
    EXPECT_TRUE(assist().assisted()) << "a mission once shown the way stays assisted";
}

TEST_F(RideAssistTest, AnyRidingInputTakesTheBikeBackInTheSameFrame) {
    // The press receives the controller because stick and touch input are fields on it, while keys
    // go through the global Input and ignore the argument.
    struct Case {
        const char* name;
        std::function<void(platform::MotorbikeController&)> press;
        std::function<bool(const platform::RiderInput&)> drives;
    };
    const Case cases[] = {
        {"throttle key", [](auto&) { platform::Input::setKey(Key::Up, true); },
         [](auto& in) { return in.throttle > 0; }},
        {"brake key", [](auto&) { platform::Input::setKey(Key::Down, true); },
         [](auto& in) { return in.brake > 0; }},
        {"steer key", [](auto&) { platform::Input::setKey(Key::Left, true); },
         [](auto& in) { return in.steer < 0; }},
        {"hand brake key", [](auto&) { platform::Input::setKey(Key::Space, true); },
         [](auto& in) { return in.handbrake; }},
        {"controller stick",
         [](auto& c) {
             c.gamepad.connected = true;
             c.gamepad.leftStickX = 0.9f;
         },
         [](auto& in) { return in.steer > 0; }},
        {"touch brake", [](auto& c) { c.touch.brake = true; }, [](auto& in) { return in.brake > 0; }},
    };
    // The cases share one scene and one bike, so each must undo its input before the next. The
    // rides add up to about 9 seconds (6 times 1.5), short enough that no stop is completed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showTheWay();
        g.runSeconds(1.5);
        ASSERT_TRUE(pilot().engaged);
        // Compared as a difference, since earlier cases have already taken over on this same bike.
        const int takeovers = pilot().takeovers();
        c.press(g.controller());
        // Exactly one frame: a takeover that needed a second one would fail the checks below.
        g.engine.runFrames(1);
        EXPECT_FALSE(pilot().engaged);
        EXPECT_EQ(pilot().takeovers(), takeovers + 1);
        EXPECT_FALSE(g.controller().autopilotDriving);
        EXPECT_TRUE(c.drives(g.controller().rider)) << "the player's input drives from this frame";
        // The hint is given one more frame than the handover to disappear.
        g.engine.runFrames(1);
        EXPECT_FALSE(g.active("AssistHint"));
        EXPECT_EQ(tasksCompleted::completedTasks, 0);

        for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space})
            platform::Input::setKey(k, false);
        g.controller().gamepad = {};
        g.controller().touch = {};
        g.runSeconds(1);
    }
}

TEST_F(RideAssistTest, AKeyHeldAsTheButtonIsPressedTakesOverOnlyOnceLetGoAndPressedAgain) {
    // Down the pause panel to the button and Space to press it, as on a keyboard.
    g.object("GamePlayBtns")->getComponent<GamePlayBtns>()->Pause();
    g.engine.runFrames(1);
    platform::Input::pressKey(Key::Down);
    g.engine.runFrames(1);
    // Space both presses the selected button and is the hand brake key, so holding it down makes
    // the engaging press look like riding input.
    platform::Input::setKey(Key::Space, true);
    g.engine.runFrames(1);
    ASSERT_TRUE(assist().riding());
    g.runSeconds(1);
    EXPECT_TRUE(pilot().engaged) << "the press that engaged it is no riding input";
    // Letting go must not count as input either; the half second gives the release time to be
    // noticed before the key goes down again.
    platform::Input::setKey(Key::Space, false);
    g.runSeconds(0.5);
    EXPECT_TRUE(pilot().engaged);
    platform::Input::setKey(Key::Space, true);
    g.engine.runFrames(1);
    EXPECT_FALSE(pilot().engaged);
}
