// Scene switching: immediate loads at the end of the frame, background loads with progress and hold.
#include <gtest/gtest.h>

#include "platform/Engine.h"

using namespace platform;

namespace {

// Runs scene switches on an engine whose three scenes share one builder, which counts its runs per
// build index and adds a single root object named after that index. Scene 0 is loaded before each
// test body, so its count already stands at 1. The tests then advance engine time and compare the
// active index, the counts and the surviving roots.
class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() : engine(config()) {
        auto b = [this](Scene& s) {
            ++built[s.buildIndex];
            s.createObject("Root" + std::to_string(s.buildIndex));
        };
        engine.setBuildList({b, b, b});
        engine.loadFirstScene(0);
    }
    static Engine::Config config() {
        Engine::Config c;
        // With 0.05 s frames, a 1 s background load spans 20 frames.
        c.fixedFrameTime = 0.05;
        c.sceneLoadSeconds = 1.0;
        return c;
    }
    Engine engine;
    std::map<int, int> built;
};

}  // namespace

TEST_F(SceneManagerTest, BackgroundLoadProgressesToNineTenthsAndHoldsUntilActivationIsAllowed) {
    auto op = SceneManager::loadSceneAsync(2);
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0);
    engine.runFor(0.5);
    // Half the load time gives half of the 0.9 ceiling: 0.5 × 0.9 = 0.45.
    EXPECT_NEAR(op->progress(), 0.45, 1e-4);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    engine.runFor(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    EXPECT_EQ(built[2], 1);  // built once, in the background, and kept

    op->allowSceneActivation = true;
    engine.runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
    EXPECT_NE(engine.find("Root2"), nullptr);
    EXPECT_EQ(engine.find("Root0"), nullptr);
    EXPECT_EQ(built[2], 1);
}

TEST_F(SceneManagerTest, BackgroundLoadWithoutHoldSwitchesOnceLoaded) {
    auto op = SceneManager::loadSceneAsync(1);
    engine.runFor(0.9);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    // 1.05 s in total, one frame beyond the load time.
    engine.runFor(0.15);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
}

TEST_F(SceneManagerTest, ReloadingTheActiveSceneBuildsItAfresh) {
    SceneManager::loadScene(0);
    engine.runFrames(1);
    EXPECT_EQ(built[0], 2);
    // One root, not two: the old scene's objects went with it.
    EXPECT_EQ(engine.activeScene()->objects().size(), 1u);
}
