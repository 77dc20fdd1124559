// The task counter and the task triggers: taskComplete's bounds, and a trigger firing once for the motorbike
// and never for anything else, with real physics.
#include <gtest/gtest.h>

#include <vector>

#include "mission/LTasks.h"
#include "mission/levels/Level3.h"
#include "mission/tasksCompleted.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/minimap/Minimap.h"
#include "scenes/gameplay/Warp.h"
#include "support/GameplayHarness.h"

namespace {

// The counter is checked twice over: first alone, on a bare engine with plain inactive objects as
// targets, then through mission 3, where entering a target's trigger advances it. The count is
// static state shared by the whole process, so the first test sets it before each call and resets
// it afterwards.
struct CounterCase {
    int before, targets, after, activated;  // activated: index shown, -1 none
};

class TaskCompleteTest : public ::testing::TestWithParam<CounterCase> {};

// From 2 of 4 the count becomes 3 and the target at index 3 appears; from 3 of 4 it becomes 4 and
// there is no next target to show. A count already at the end, a negative one and an empty target
// list all stay as they were.
INSTANTIATE_TEST_SUITE_P(Counter, TaskCompleteTest,
                         ::testing::Values(CounterCase{2, 4, 3, 3}, CounterCase{3, 4, 4, -1},
                                           CounterCase{4, 4, 4, -1}, CounterCase{0, 4, 1, 1},
                                           CounterCase{-1, 4, -1, -1}, CounterCase{0, 1, 1, -1},
                                           CounterCase{0, 0, 0, -1}));

TEST_P(TaskCompleteTest, CountsWithinTheTargetsAndShowsOnlyTheNext) {
    const CounterCase& c = GetParam();
    platform::Engine engine;
    engine.setBuildList({[&](platform::Scene& scene) {
        // Targets start inactive, so one found active later was shown by taskComplete.
        for (int i = 0; i < c.targets; ++i)
            scene.createObject("Target" + std::to_string(i))->setActive(false);
    }});
    engine.loadFirstScene(0);
    std::vector<platform::GameObject*> targets;
    for (int i = 0; i < c.targets; ++i)
        targets.push_back(engine.activeScene()->find("Target" + std::to_string(i)));
    tasksCompleted::completedTasks = c.before;
    tasksCompleted::taskComplete(targets);
    EXPECT_EQ(tasksCompleted::completedTasks, c.after);
    // An `activated` of -1 matches no index, which requires every target to stay hidden.
    for (int i = 0; i < c.targets; ++i) EXPECT_EQ(targets[i]->activeSelf(), i == c.activated) << i;
    tasksCompleted::resetProcessState();
}

TEST(TaskTriggerTest, OnlyThePlayerFiresItAndOnlyOnce) {
    missiontest::Gameplay g(3);
    g.start();
    g.dismissBriefing();
    platform::GameObject* target = g.activeTarget(3);
    ASSERT_NE(target, nullptr);

    platform::GameObject* stranger = g.engine.activeScene()->createObject("Stranger");
    stranger->tag = "Untagged";
    auto* strangerBox = stranger->addComponent<platform::Collider>();
    // Calls the handler directly, without physics, so the refusal must come from the handler
    // itself.
    target->getComponent<L3Tasks>()->onTriggerEnter(*strangerBox);
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(tasksCompleted::completedTasks, 0);
    EXPECT_TRUE(g.active("Controlls"));

    // Ridden in for real: the physics world reports the entry once, however long the bike stays inside.
    g.runSeconds(0.5);
    auto* marker = target->getComponent<platform::MapItem>();
    // The marker must be the minimap's current item before the warp, so that its disappearance
    // afterwards means something.
    ASSERT_EQ(platform::Minimap::currentItem(), marker);
    std::string error;
    ASSERT_TRUE(scenes::gameplay::warpIntoActiveTarget(error)) << error;
    g.engine.runFrames(3);
    EXPECT_EQ(tasksCompleted::completedTasks, 1);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(marker->markerVisible);
    g.runSeconds(2);
    EXPECT_EQ(tasksCompleted::completedTasks, 1);
}

TEST(TaskTriggerTest, RestartingTheSceneStartsTheCounterAgain) {
    missiontest::Gameplay g(3);
    g.start();
    g.dismissBriefing();
    // Brings the count to 1 first; otherwise the 0 after the reload would prove nothing.
    g.reachActive(3);
    EXPECT_EQ(tasksCompleted::completedTasks, 1);
    g.engine.loadScene(scenes::kGameplay);
    g.engine.runFrames(2);
    EXPECT_EQ(tasksCompleted::completedTasks, 0);
    EXPECT_TRUE(g.active("Level3Root"));
    EXPECT_TRUE(g.active("L3Task0"));
    EXPECT_FALSE(g.active("L3Task1"));
}

}  // namespace
