// Timed sequences: where the first step runs, the clocks of each wait, ordering, and ending with the object.
#include <gtest/gtest.h>

#include "platform/Engine.h"

using namespace platform;

namespace {

// Shared by the component callbacks and the coroutines, so one list shows how they interleave
// within a frame.
std::vector<std::string> journal;

struct Runner : Component {
    // Held as a member because a suspended coroutine still reads its lambda's captures through
    // this closure; assigning a new body while the sequence runs would destroy them under it.
    std::function<Sequence(Runner&)> body;
    void startIt() { startSequence(body(*this)); }
    void update() override { journal.push_back("update"); }
    void lateUpdate() override { journal.push_back("lateUpdate"); }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        engine.setBuildList({[this](Scene& s) {
            holder = s.createObject("Holder");
            runner = holder->addComponent<Runner>();
        }});
        engine.loadFirstScene(0);
        engine.runFrames(1);
        // The warm-up frame has already logged an update and a lateUpdate, which would otherwise
        // lead every expected list.
        journal.clear();
    }
    Engine engine;
    GameObject* holder = nullptr;
    Runner* runner = nullptr;
};

}  // namespace

TEST_F(SequenceTest, FirstStepRunsInsideTheCaller) {
    runner->body = [](Runner&) -> Sequence {
        journal.push_back("step1");
        co_await nextFrame();
        journal.push_back("step2");
    };
    runner->startIt();
    journal.push_back("returned");
    engine.runFrames(1);
    // The wait resumes between the next frame's update and its lateUpdate, so step2 lands between
    // those two entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"step1", "returned", "update", "step2", "lateUpdate"}));
}

// Coroutine lambdas keep their captures in the closure, not the frame: tests pass state as parameters.
Sequence waitThenSet(bool scaled, bool* flag) {
    if (scaled)
        co_await seconds(1);
    else
        co_await realSeconds(1);
    *flag = true;
}

// The name is taken by value so that it is copied into the coroutine frame and outlives the
// caller's temporary string across both waits.
Sequence nextThenEnd(std::string n) {
    co_await nextFrame();
    journal.push_back(n + ".next");
    co_await endOfFrame();
    journal.push_back(n + ".end");
}

TEST_F(SequenceTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsRunOn) {
    bool scaledDone = false, realDone = false;
    runner->startSequence(waitThenSet(true, &scaledDone));
    runner->startSequence(waitThenSet(false, &realDone));
    // Both waits have already begun at this point, so the test covers a scale that changes in the
    // middle of a wait.
    Time::setTimeScale(0);
    engine.runFor(5);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::setTimeScale(1);
    engine.runFor(0.99);
    EXPECT_FALSE(scaledDone);
    engine.runFrames(2);
    EXPECT_TRUE(scaledDone);
}

TEST_F(SequenceTest, EndOfFrameResumesAfterAllUpdatesAndSeveralRunInStartOrder) {
    runner->startSequence(nextThenEnd("a"));
    runner->startSequence(nextThenEnd("b"));
    engine.runFrames(1);
    // Each phase resumes both sequences before the next phase starts, hence a.next, b.next and
    // then a.end, b.end, not all of a first.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"update", "a.next", "b.next", "lateUpdate", "a.end", "b.end"}));
}

TEST_F(SequenceTest, DestroyingTheObjectEndsItsSequencesEvenWhileInactiveTheyRun) {
    int steps = 0;
    runner->body = [&](Runner&) -> Sequence {
        for (;;) {
            ++steps;
            co_await nextFrame();
        }
    };
    runner->startIt();
    holder->setActive(false);
    engine.runFrames(3);
    // One step ran inside startIt() and one in each of the three frames: 1 + 3 = 4.
    EXPECT_EQ(steps, 4);  // inactive objects keep their sequences running
    destroy(holder);
    engine.runFrames(3);
    EXPECT_EQ(steps, 5);  // the frame of destroy() still runs it; nothing after
    EXPECT_EQ(engine.runningSequences(), 0);
}

TEST_F(SequenceTest, ChainedWaitsCarryTheirOvershootForward) {
    Engine::Config cfg;
    // Frames fall at 0.04, 0.08, 0.12, 0.16 and 0.20, so the 0.05 waits end between frames: the
    // first is due at 0.05 but resumes at 0.08, and the second must still count from 0.05 to be
    // due at 0.10 and resume at 0.12.
    cfg.fixedFrameTime = 0.04;
    Engine coarse(cfg);
    Runner* r = nullptr;
    coarse.setBuildList({[&](Scene& s) { r = s.createObject("R")->addComponent<Runner>(); }});
    coarse.loadFirstScene(0);
    // Stays negative if the sequence never finishes, which fails the final check.
    double finishedAt = -1;
    r->body = [&](Runner&) -> Sequence {
        for (int i = 0; i < 4; ++i) co_await seconds(0.05);
        finishedAt = Time::time();
    };
    r->startIt();
    coarse.runFor(1);
    // Due at 0.05, 0.10, 0.15, 0.20: done in the frame at 0.20, not 4 x 2 frames = 0.32.
    EXPECT_NEAR(finishedAt, 0.20, 1e-6);
}

TEST_F(SequenceTest, UntilResumesOnTheFirstLaterFrameWhereThePredicateHolds) {
    int counter = 0;
    bool done = false;
    runner->body = [&](Runner&) -> Sequence {
        co_await until([&] { return counter >= 3; });
        done = true;
    };
    runner->startIt();
    for (int i = 0; i < 2; ++i) {
        ++counter;
        engine.runFrames(1);
    }
    EXPECT_FALSE(done);
    // The third increment makes the predicate true, but the sequence moves on only when the next
    // frame tests it.
    ++counter;
    engine.runFrames(1);
    EXPECT_TRUE(done);
}
