// The cut-scene camera (zoom, orbit, its process-wide sense), the waypoint arrow and the destination hint.
#include <gtest/gtest.h>

#include <cmath>

#include "mission/ShowDest.h"
#include "mission/wayPointArrow.h"
#include "platform/Scene.h"
#include "support/GameplayHarness.h"

namespace {

using missiontest::Gameplay;

float fov(const Gameplay& g) {
    return g.object("CutSceneCamera")->getComponent<platform::Camera>()->fieldOfView;
}

// Angle of the camera about its orbit centre, seen from above: 0 on +Z, growing towards +X.
float bearing(const Gameplay& g) {
    const platform::Vec3 d = g.object("CutSceneCamera")->transform().position() - g.cutCamera().orbitCentre();
    return std::atan2(d.x, d.z) * 180 / 3.14159265f;
}

// The two loops bring the difference into -180 to 180, so a turn across the seam reads correctly:
// from 170 to -170 gives -340, then +20. The sign gives the sense of the orbit, and only turns
// under half a circle can be told apart.
float turned(float from, float to) {
    float d = to - from;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

TEST(CutCameraTest, ZoomsFromSeventyToJustBelowTwentyFiveAndStops) {
    Gameplay g(4);
    g.start();
    g.dismissBriefing();
    g.reachActive(4);
    g.engine.runFrames(1);
    // The zoom runs at 10 degrees a second, so one frame of 1/60 s takes off about 0.167; the 59
    // frames that follow complete one second and reach 60.
    EXPECT_NEAR(fov(g), 70 - 10.0f / 60, 1e-3);
    g.engine.runFrames(59);
    EXPECT_NEAR(fov(g), 60, 1e-3);
    float last = fov(g);
    int framesBelow = 0;
    for (int i = 0; i < 240 && g.active("CutSceneCamera"); ++i) {
        g.engine.runFrames(1);
        if (fov(g) < 25) {
            // The first frame below 25 is compared with the frame before it, which must still be
            // at 25 or more. Each later frame must equal its predecessor exactly, so last may only
            // be updated after this check.
            if (framesBelow++ == 0)
                EXPECT_GE(last, 25) << "one step from 25 or more to below";
            else
                EXPECT_EQ(fov(g), last) << "still once below 25";
        }
        last = fov(g);
    }
    EXPECT_GT(framesBelow, 5);
    EXPECT_LT(last, 25);
    // The final step starts at 25 or above and takes off at most 10/60, so the zoom rests no lower
    // than about 24.83.
    EXPECT_GT(last, 25 - 10.0f / 60 - 1e-3);
}

TEST(CutCameraTest, EveryShowingStartsAgainAtSeventyAroundTheNewCentre) {
    Gameplay g(4);
    g.start();
    g.dismissBriefing();
    g.reachActive(4);
    g.runSeconds(missiontest::kCutScene);
    g.reachActive(4);
    // No frame runs between reaching the target and this check, so the value is exactly 70 and
    // owes nothing to where the first showing stopped.
    EXPECT_EQ(fov(g), 70);
    const auto& drop = g.script(4).data().tasks[1].bike.position;
    EXPECT_NEAR(glm::length(g.cutCamera().orbitCentre() - drop), 0, 1e-3);
}

TEST(CutCameraTest, OrbitsTwentyDegreesASecondInTheSenseOfDirectionAndNotWhilePaused) {
    Gameplay g(4);  // task 0 keeps the sense, task 1 flips it
    g.start();
    g.dismissBriefing();
    g.reachActive(4);
    g.engine.runFrames(1);
    float from = bearing(g);
    g.runSeconds(1);
    EXPECT_NEAR(turned(from, bearing(g)), -20, 0.5) << "negative sense at process start";
    const float zoom = fov(g);
    platform::Time::setTimeScale(0);
    // The bearing is taken again only after two frames at time scale 0, so that motion from before
    // the pause is not counted.
    g.engine.runFrames(2);
    from = bearing(g);
    g.runSeconds(2);
    EXPECT_NEAR(turned(from, bearing(g)), 0, 1e-3);
    // The tolerance leaves room for one frame's zoom, about 0.167 degrees, since zoom was read
    // before the pause.
    EXPECT_NEAR(fov(g), zoom, 0.2f);
    // The time scale is static state, so it has to go back to 1 before the rest of the cut-scene
    // can play out.
    platform::Time::setTimeScale(1);
    g.runSeconds(missiontest::kCutScene);

    g.reachActive(4);
    EXPECT_EQ(CutCamera::Direction, 1);
    g.engine.runFrames(1);
    from = bearing(g);
    g.runSeconds(1);
    EXPECT_NEAR(turned(from, bearing(g)), 20, 0.5);
}

TEST(CutCameraTest, ReducedMotionHoldsAStillShotWithTheSameTiming) {
    Gameplay g(4);
    g.engine.accessibility().reducedMotion = true;
    g.start();
    g.dismissBriefing();
    g.reachActive(4);
    g.engine.runFrames(1);
    const float from = bearing(g), zoom = fov(g);
    g.runSeconds(1.5);
    EXPECT_NEAR(turned(from, bearing(g)), 0, 1e-3) << "no orbit";
    EXPECT_FLOAT_EQ(fov(g), zoom) << "no zoom";
    EXPECT_FLOAT_EQ(zoom, 70);
    g.runSeconds(missiontest::kCutScene);
    EXPECT_TRUE(g.object("L4Task1")->activeInHierarchy()) << "the cut-scene ends when it would have";
}

TEST(CutCameraTest, AnOddNumberOfFlipsCarriesIntoTheNextMission) {
    // Puts the sense back to its starting value, so the single flip below must end at 1 whichever
    // tests ran earlier.
    missiontest::resetProcessState();
    {
        // Passing false keeps the process state as it is. The inner block destroys this mission
        // before the next is built, so only static state such as CutCamera::Direction can link the
        // two.
        Gameplay g(9, false);  // one flip, at its drop-off
        g.start();
        g.dismissBriefing();
        g.reachActive(9);
        g.runSeconds(missiontest::kCutScene);
        g.reachActive(9);
        g.runSeconds(missiontest::kCutScene);
        ASSERT_TRUE(g.active("LevelCompl"));
    }
    EXPECT_EQ(CutCamera::Direction, 1);
    Gameplay g(4, false);
    g.start();
    g.dismissBriefing();
    g.reachActive(4);  // no flip of its own
    g.engine.runFrames(1);
    const float from = bearing(g);
    g.runSeconds(1);
    EXPECT_NEAR(turned(from, bearing(g)), 20, 0.5) << "the reversed sense carried over";
}

TEST(WayPointArrowTest, PointsAtTheLastActiveDestination) {
    platform::Engine engine;
    platform::GameObject* arrow = nullptr;
    platform::GameObject* second = nullptr;
    engine.setBuildList({[&](platform::Scene& scene) {
        arrow = scene.createObject("Arrow");
        arrow->addComponent<wayPointArrow>();
        // A is created before B, so B is the last active destination until it is switched off.
        for (auto [name, at] :
             {std::pair{"A", platform::Vec3(10, 0, 0)}, std::pair{"B", platform::Vec3(0, 0, -10)}}) {
            platform::GameObject* d = scene.createObject(name);
            d->tag = "Destination";
            d->transform().setPosition(at);
            if (std::string(name) == "B") second = d;
        }
    }});
    engine.loadFirstScene(0);
    engine.runFrames(1);
    EXPECT_NEAR(glm::length(arrow->transform().forward() - platform::Vec3(0, 0, -1)), 0, 1e-4);
    second->setActive(false);
    engine.runFrames(1);
    EXPECT_NEAR(glm::length(arrow->transform().forward() - platform::Vec3(1, 0, 0)), 0, 1e-4);
    engine.find("A")->setActive(false);
    engine.runFrames(1);
    // With both destinations inactive the arrow has no target, and the heading towards A from the
    // frame before must remain.
    EXPECT_NEAR(glm::length(arrow->transform().forward() - platform::Vec3(1, 0, 0)), 0, 1e-4)
        << "keeps its heading";
}

TEST(WayPointArrowTest, ArrowOnTheBikeFollowsTheActiveTarget) {
    Gameplay g(6);
    g.start();
    g.dismissBriefing();
    g.engine.runFrames(1);
    platform::Transform& arrow = g.object("WayPointArrow")->transform();
    // The expected direction is worked out after the frame has run, from the positions the arrow
    // and target hold then.
    const platform::Vec3 to = glm::normalize(g.activeTarget(6)->transform().position() - arrow.position());
    EXPECT_NEAR(glm::length(arrow.forward() - to), 0, 1e-3);
}

TEST(ShowDestTest, HintHidesFourSecondsAfterTheBriefingIsDismissed) {
    Gameplay g(2);
    g.start();
    // Ten seconds is well past the four-second limit, which shows that the count does not start
    // while the briefing is up.
    g.runSeconds(10);
    EXPECT_TRUE(g.active("DestHint"));
    g.dismissBriefing();
    g.runSeconds(3.9);
    EXPECT_TRUE(g.active("DestHint"));
    // Brings the total to 4.1 seconds, so the two checks bracket the four-second mark.
    g.runSeconds(0.2);
    EXPECT_FALSE(g.active("DestHint"));
    // Shown again later, it stays: the sequence runs once per lifetime.
    g.object("DestHint")->setActive(true);
    // Six seconds would be enough for a restarted sequence to hide the hint again.
    g.runSeconds(6);
    EXPECT_TRUE(g.active("DestHint"));
}

}  // namespace
