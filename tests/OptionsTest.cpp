// The player's options outlive the run: a remapped throttle rides the next launch; what is stored sits under
// "pillion." keys beside the game's own settings; text that grows shrinks back into its box.
#include <gtest/gtest.h>

#include "frontend/GameOptions.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/GameplayHarness.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

// Rides mission 1 from its start with `key` held for two seconds; returns the speed reached (km/h).
float rideHolding(missiontest::Gameplay& g, Key key) {
    g.start();
    g.dismissBriefing();
    Input::setKey(key, true);
    g.engine.runFor(2.0);
    Input::setKey(key, false);
    return std::abs(g.bike()->getComponent<MotorbikeController>()->speed);
}

}  // namespace

TEST(Options, ARemappedThrottleRidesTheNextLaunchAndStoresUnderItsOwnKeys) {
    testsupport::TempDir dir;
    {
        Engine first;
        first.services().prefs = SqlitePreferenceStore::open(dir.path);
        first.services().prefs->setString("Music", "Off");
        GameOptions::load();
        first.controls().bindKey(Action::Throttle, 0, Key::T);
        first.accessibility().reducedMotion = true;
        first.accessibility().highContrast = true;
        GameOptions::save();
    }

    // The next launch: a new engine over the same file.
    missiontest::Gameplay g(1);
    g.engine.services().prefs = SqlitePreferenceStore::open(dir.path);
    GameOptions::load();
    EXPECT_EQ(g.engine.controls().keysText(Action::Throttle), "t,w");
    EXPECT_TRUE(g.engine.accessibility().reducedMotion);
    EXPECT_TRUE(g.engine.accessibility().highContrast);
    EXPECT_GT(rideHolding(g, Key::T), 10) << "T rides";

    missiontest::Gameplay up(1);
    up.engine.services().prefs = SqlitePreferenceStore::open(dir.path);
    GameOptions::load();
    EXPECT_LT(rideHolding(up, Key::Up), 1) << "the arrow it replaced no longer does";

    // The game's own settings keep their keys and values; everything new is under "pillion.".
    auto& prefs = *up.engine.services().prefs;
    EXPECT_EQ(prefs.getString("Music"), "Off");
    EXPECT_EQ(prefs.getString(GameOptions::keysKey(Action::Throttle)), "t,w");
    EXPECT_EQ(GameOptions::keysKey(Action::SteerLeft), "pillion.controls.steer-left.keys");
    for (const char* key : {GameOptions::kSteering, GameOptions::kTextScale, GameOptions::kReducedMotion,
                            GameOptions::kFullscreen, GameOptions::kSubtitles, GameOptions::kSubtitleSize,
                            GameOptions::kHighContrast})
        EXPECT_TRUE(std::string(key).starts_with("pillion.")) << key;
}

TEST(Options, StoredValuesOutOfRangeOrUnreadableFallBackToSafeOnes) {
    Engine e;
    auto& prefs = *e.services().prefs;
    prefs.setInt(GameOptions::kSteering, 900);
    prefs.setInt(GameOptions::kTextScale, 10);
    prefs.setString(GameOptions::keysKey(Action::Brake), "nokey,s");
    prefs.setString(GameOptions::padKey(Action::Brake), "elbow");
    GameOptions::load();
    EXPECT_FLOAT_EQ(e.controls().steeringSensitivity, Controls::kMaxSensitivity);
    EXPECT_FLOAT_EQ(e.accessibility().textScale, Accessibility::kMinTextScale);
    EXPECT_EQ(e.controls().keysText(Action::Brake), "down,s");
    EXPECT_EQ(e.controls().padText(Action::Brake), "left-trigger");
}

// A passenger's thanks at the drop-off is shown as a subtitle with its speaker while it is said, for at
// least the time it takes to read; turned off, nothing shows.
TEST(Subtitles, APassengersLineShowsWithItsSpeakerAndGoesAfterward) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "subtitles on" : "subtitles off");
        missiontest::Gameplay g(1);
        g.engine.accessibility().subtitles = on;
        g.start();
        g.dismissBriefing();
        auto* box = g.object("Subtitles");
        auto text = [&] { return box->getComponent<ui::Label>()->text; };
        g.reachActive(1);  // pick-up: nothing said
        g.runSeconds(missiontest::kCutScene);
        EXPECT_EQ(text(), "");
        g.reachActive(1);  // drop-off: the passenger thanks the rider after the fade in
        std::string shown;
        for (int i = 0; i < 60 * 3 && shown.empty(); ++i) {
            g.engine.runFrames(1);
            shown = text();
        }
        EXPECT_EQ(shown, on ? "Passenger: Thanks a lot!" : "");
        EXPECT_EQ(box->getComponent<ui::Image>()->enabled(), on);
        g.runSeconds(Subtitles::kMinSeconds - 0.1);
        EXPECT_EQ(text(), shown) << "still up to be read";
        g.runSeconds(3);
        EXPECT_EQ(text(), "");
        EXPECT_FALSE(box->getComponent<ui::Image>()->enabled());
    }
}
