// Animator: "Walking" walks the figure about 3 m forward on game time, limbs swinging while it moves.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

struct Walker {
    platform::Engine engine;
    platform::GameObject* figure = nullptr;
    platform::Animator* animator = nullptr;
    explicit Walker(bool active = true) {
        engine.setBuildList({[&](platform::Scene& scene) {
            figure = scene.createObject("Figure");
            figure->transform().setPositionAndRotation({10, 9214.5f, 5}, platform::yawDegrees(90));
            animator = figure->addComponent<platform::Animator>();
            figure->setActive(active);
        }});
        engine.loadFirstScene(0);
        engine.runFrames(1);
    }
    float walked() const {
        return glm::length(figure->transform().position() - platform::Vec3(10, 9214.5f, 5));
    }
};

TEST(AnimatorTest, WalkingGoesAboutThreeMetresForwardWithLimbsSwinging) {
    Walker w;
    EXPECT_FALSE(w.animator->walking());
    w.animator->setTrigger("Walking");
    w.engine.runFor(1);
    EXPECT_TRUE(w.animator->walking());
    EXPECT_NEAR(w.walked(), 1.2f, 0.05f);
    const platform::Vec3 p = w.figure->transform().position();
    EXPECT_GT(p.x, 10.5f) << "yaw 90 walks towards +x";
    EXPECT_NEAR(p.z, 5, 1e-3);
    EXPECT_GT(w.animator->walkCycle(), 0);
    w.engine.runFor(5);
    EXPECT_FALSE(w.animator->walking());
    EXPECT_NEAR(w.walked(), 3.0f, 1e-3);
    EXPECT_FALSE(w.animator->triggerSet("Walking"));
    EXPECT_EQ(w.animator->walksStarted(), 1);
}

TEST(AnimatorTest, StandsStillWhileTheGameIsFrozen) {
    Walker w;
    w.animator->setTrigger("Walking");
    w.engine.runFor(0.5);
    const float before = w.walked();
    platform::Time::setTimeScale(0);
    w.engine.runFor(3);
    EXPECT_FLOAT_EQ(w.walked(), before);
    EXPECT_TRUE(w.animator->walking());
    platform::Time::setTimeScale(1);
}

TEST(AnimatorTest, TriggerSetWhileHiddenStartsTheWalkOnceShown) {
    Walker w(false);
    w.animator->setTrigger("Walking");
    w.engine.runFor(1);
    EXPECT_EQ(w.walked(), 0);
    w.figure->setActive(true);
    w.engine.runFor(1);
    EXPECT_GT(w.walked(), 1.0f);
}

TEST(AnimatorTest, UnknownTriggerDoesNothing) {
    Walker w;
    w.animator->setTrigger("Dance");
    w.engine.runFor(1);
    EXPECT_EQ(w.walked(), 0);
    EXPECT_TRUE(w.animator->triggerSet("Dance"));
}

}  // namespace
