// The fifteen mission scripts on the real gameplay scene: start step, every task row, pick-up and drop-off
// end states, the controller freeze and release, the fade, the unlock rules in a real store, and each
// mission's own differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/PrefKeys.h"
#include "mission/levels/Level1.h"
#include "mission/levels/Level11.h"
#include "mission/levels/Level12.h"
#include "mission/levels/Level13.h"
#include "mission/levels/Level14.h"
#include "mission/levels/Level15.h"
#include "mission/levels/Level3.h"
#include "mission/levels/Level4.h"
#include "mission/levels/Level5.h"
#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"
#include "scenes/city/MissionStops.h"
#include "support/FailingVfs.h"
#include "support/GameplayHarness.h"
#include "support/TempDir.h"

namespace {

using missiontest::Gameplay;
using missiontest::kCutScene;
using platform::Vec3;

// What the missions' task tables say beyond the motorbike poses (those come from the city's own copy).
struct MissionCase {
    // One-based mission number. It also forms the object names, such as L7Anim0, and minus one it
    // indexes the city's stops.
    int level;
    int groupSize;                // 0: the single-passenger shape (Boy1/PassBoy1)
    std::vector<int> firstSlots;  // per task (multi-passenger shape)
    std::vector<int> flips;       // tasks that negate the orbit direction
};

// Slots come in pairs, the pick-up and then the drop-off of one group. In mission 13 the tasks 2
// and 3 both start at slot 3 with a group of three, so they use slots 3, 4 and 5. Mission 14 lists
// slot 3 four times because that group rides twice.
const std::vector<MissionCase> kMissions = {
    {1, 0, {}, {1}},
    {2, 0, {}, {0}},
    {3, 0, {}, {0, 1}},
    {4, 0, {}, {1}},
    {5, 0, {}, {1}},
    {6, 1, {0, 0, 1, 1}, {3}},
    {7, 2, {0, 0}, {1}},
    {8, 2, {0, 0}, {1}},
    {9, 2, {0, 0}, {1}},
    {10, 2, {0, 0, 2, 2}, {3}},
    {11, 2, {0, 0, 2, 2, 4, 4}, {3, 5}},
    {12, 2, {0, 0, 2, 2, 4, 4}, {3, 5}},
    {13, 3, {0, 0, 3, 3, 6, 6}, {2, 5}},
    {14, 3, {0, 0, 3, 3, 3, 3, 6, 6}, {3, 5, 6, 7}},
    {15, 2, {0, 0, 2, 2, 4, 4, 6, 6, 8, 8}, {1, 4, 5, 6, 7, 8}},
};

// Missions count from 1 and the list from 0. An unknown level throws from at() instead of reading
// past the end.
const scenes::city::MissionStops& stopsOf(int level) {
    return scenes::city::missionStops().at(level - 1);
}

void expectPose(platform::GameObject* o, const Vec3& position, float yaw, const std::string& what) {
    Vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, position.x, 1e-3) << what;
    EXPECT_NEAR(p.y, position.y, 1e-3) << what;
    EXPECT_NEAR(p.z, position.z, 1e-3) << what;
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product. It is the cosine of half the angle between the two, so 1e-4 below 1 allows
    // about 1.6 degrees. The whole rotation is compared, so a tilted object fails even if its
    // heading is right.
    platform::Quat want = platform::yawDegrees(yaw);
    EXPECT_NEAR(std::abs(glm::dot(o->transform().rotation(), want)), 1.0f, 1e-4) << what << " yaw " << yaw;
}

// Tells whether the task negates the orbit direction, not which way the camera ends up turning;
// that depends on the flips before it.
bool flipped(const MissionCase& m, int task) {
    for (int t : m.flips)
        if (t == task) return true;
    return false;
}

// Names of the walking figures and riding passengers of task `task`'s group.
void groupOf(const MissionCase& m, int task, std::vector<std::string>& figures,
             std::vector<std::string>& riders) {
    const std::string prefix = "L" + std::to_string(m.level);
    // Callers pass the same two vectors for every task, so the previous group's names have to go
    // first.
    figures.clear();
    riders.clear();
    // The single-passenger shape has the same pair in every task and an empty firstSlots, so it
    // must return before the list is indexed below.
    if (m.groupSize == 0) {
        figures.push_back(prefix + "Boy1");
        riders.push_back(prefix + "PassBoy1");
        return;
    }
    // For mission 10, task 2, the first slot is 2 and the group size 2: figures L10Anim2 and
    // L10Anim3, riders L10Pass2 and L10Pass3.
    for (int s = m.firstSlots[task]; s < m.firstSlots[task] + m.groupSize; ++s) {
        figures.push_back(prefix + "Anim" + std::to_string(s));
        riders.push_back(prefix + "Pass" + std::to_string(s));
    }
}

// Runs its tests for all missions, mission 5 included, since the start step is the same for every
// shape.
class MissionScriptTest : public ::testing::TestWithParam<MissionCase> {};

INSTANTIATE_TEST_SUITE_P(Missions, MissionScriptTest, ::testing::ValuesIn(kMissions),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_P(MissionScriptTest, StartStepSetsCountdownAndPose) {
    const MissionCase& m = GetParam();
    // Building the harness and starting the scene are separate steps, which lets other tests put
    // preferences or a store in place in between.
    Gameplay g(m.level);
    g.start();
    // The expected values come from the city's stop list, so the script's own data is checked
    // against a second source.
    const auto& stops = stopsOf(m.level);
    EXPECT_FLOAT_EQ(Timer::timeRemaining, stops.countdown);
    EXPECT_TRUE(Timer::timerIsRunning);
    expectPose(g.bike(), {stops.start.x, stops.start.y, stops.start.z}, stops.start.yaw, "start pose");
    EXPECT_EQ(g.script(m.level).taskCount(), static_cast<int>(stops.tasks.size()));
    // Only the first target is shown.
    for (size_t k = 0; k < g.script(m.level).Tasks.size(); ++k)
        EXPECT_EQ(g.script(m.level).Tasks[k]->activeInHierarchy(), k == 0) << "target " << k;
}

// Mission 5's second and third tasks run fade2 and fade3; Level5Test covers it.
std::vector<MissionCase> alternatingMissions() {
    // Keeps the missions in which even tasks pick up and odd ones drop off, as the test below
    // assumes. Mission 5 breaks that pattern: its task 2 is a drop-off.
    std::vector<MissionCase> out;
    for (const MissionCase& m : kMissions)
        if (m.level != 5) out.push_back(m);
    return out;
}

// A separate fixture, because every test of a parameterized fixture runs for each list
// instantiated on it, and these tests must not get mission 5.
class MissionTaskTest : public ::testing::TestWithParam<MissionCase> {};

INSTANTIATE_TEST_SUITE_P(Missions, MissionTaskTest, ::testing::ValuesIn(alternatingMissions()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Plays one mission from start to finish. Each task is checked twice: right after its trigger, for
// what the row sets at once, and after the cut-scene, for the end state. Tasks share one scene, so
// the state a task leaves behind is the ground on which the next one is checked.
TEST_P(MissionTaskTest, EveryTaskRowPlacesFlipsCountsAndEndsInItsState) {
    const MissionCase& m = GetParam();
    Gameplay g(m.level);
    // Completion raises the stored number only under the unlock rule, which for the later missions
    // needs their own number in the store. Mission 1 starts from 0 and still ends at 2.
    platform::services().prefs->setInt(prefkeys::kOpenLevels, m.level == 1 ? 0 : m.level);
    g.start();
    g.dismissBriefing();
    g.runSeconds(0.5);

    MissionScript& script = g.script(m.level);
    const auto& stops = stopsOf(m.level);
    const int n = static_cast<int>(stops.tasks.size());
    std::vector<std::string> figures, riders;
    std::map<std::string, int> voicesBefore;
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE("task " + std::to_string(k));
        // The direction is static and carries over from task to task, so a flip is measured
        // against its value just before the trigger.
        const float direction = CutCamera::Direction;
        const TaskRow& row = script.data().tasks[k];
        groupOf(m, k, figures, riders);
        // Voices add up over the mission. In mission 14 the figures in slots 3 to 5 have already
        // spoken once when their second ride ends, so only the difference counts.
        for (auto& f : figures) voicesBefore[f] = g.voices(f);

        g.reachActive(m.level);

        // Everything of the row happens in the frame of the trigger.
        EXPECT_EQ(tasksCompleted::completedTasks, k + 1);
        const auto& stop = stops.tasks[k];
        expectPose(g.bike(), {stop.x, stop.y, stop.z}, stop.yaw, "motorbike");
        // Only the figures listed in the row are moved by it, so only those have a pose to check
        // here.
        for (const auto& [slot, pose] : row.figures) {
            const std::string name = "L" + std::to_string(m.level) +
                                     (m.groupSize == 0 ? std::string("Boy1") : "Anim" + std::to_string(slot));
            expectPose(g.object(name), pose.position, pose.yaw, name);
        }
        // The camera pose is optional; a row without one gives nothing to compare.
        if (row.camera)
            expectPose(g.object("CutSceneCamera"), row.camera->position, row.camera->yaw, "camera");
        EXPECT_FLOAT_EQ(CutCamera::Direction, flipped(m, k) ? -direction : direction);
        // From here to the overlay check: the bike is held, the cut-scene camera has replaced the
        // main one, the controls and map are gone, and the fade starts fully opaque.
        EXPECT_TRUE(g.bike()->getComponent<platform::RigidBody>()->isKinematic());
        EXPECT_TRUE(g.active("CutSceneCamera"));
        EXPECT_FALSE(g.active("MainCamera"));
        EXPECT_FALSE(g.active("Controlls"));
        EXPECT_FALSE(g.active("MiniMap"));
        EXPECT_TRUE(g.active("FadeImage"));
        EXPECT_FLOAT_EQ(g.overlay().color.a, 1.0f);
        for (auto& f : figures) {
            EXPECT_TRUE(g.active(f)) << f;
            EXPECT_TRUE(g.object(f)->getComponent<platform::Animator>()->triggerSet("Walking")) << f;
        }
        // On a pick-up the riders are not shown yet, and on a drop-off they are already gone, so
        // they are hidden at the trigger in both cases.
        for (auto& r : riders) EXPECT_FALSE(g.active(r)) << r;
        // Just the following target is on. After the last task k + 1 equals n, which no index
        // reaches, so all targets must be off.
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(script.Tasks[j]->activeInHierarchy(), j == k + 1) << "target " << j;

        g.runSeconds(kCutScene);

        // Counting from 0, even tasks are pick-ups. A pick-up ends with the figures hidden, the
        // riders on the bike and no voice; a drop-off ends with the figures standing there, the
        // riders hidden and one voice from each figure.
        const bool pickUp = k % 2 == 0;
        for (auto& f : figures) {
            EXPECT_EQ(g.active(f), !pickUp) << f;
            EXPECT_EQ(g.voices(f) - voicesBefore[f], pickUp ? 0 : 1) << f;
        }
        for (auto& r : riders) EXPECT_EQ(g.active(r), pickUp) << r;
        EXPECT_TRUE(g.active("MainCamera"));
        EXPECT_FALSE(g.active("CutSceneCamera"));
        EXPECT_FALSE(g.active("FadeImage"));
        EXPECT_FALSE(g.bike()->getComponent<platform::RigidBody>()->isKinematic());
        EXPECT_TRUE(g.controller().controlEnabled);
        EXPECT_FALSE(g.controller().neutral);
        // The panel may appear after the last task only; on every earlier one the same check
        // proves it stays away.
        EXPECT_EQ(g.active("LevelCompl"), k == n - 1);
    }
    EXPECT_EQ(g.activeTarget(m.level), nullptr);
    EXPECT_EQ(tasksCompleted::completedTasks, n);
    // The next mission is now open, so the count is one above the mission just finished.
    EXPECT_EQ(platform::services().prefs->getInt(prefkeys::kOpenLevels), m.level + 1);
    // A flip count that is even leaves the orbit as the mission found it.
    EXPECT_FLOAT_EQ(CutCamera::Direction, m.flips.size() % 2 == 0 ? -1.0f : 1.0f);
}

TEST_P(MissionTaskTest, VoicesPlayWhenTheFadeInEnds) {
    const MissionCase& m = GetParam();
    Gameplay g(m.level);
    g.start();
    g.dismissBriefing();
    g.reachActive(m.level);
    g.runSeconds(kCutScene);
    ASSERT_EQ(g.voicesPlayed(), 0) << "a pick-up plays no voice";
    // Taken before the drop-off is triggered, on the same engine clock that stamps the played
    // clips.
    const double dropOffAt = g.engine.time().time;
    g.reachActive(m.level);
    g.runSeconds(kCutScene);
    // A group size of 0 marks the single-passenger shape, which still has one person to speak.
    const int group = m.groupSize == 0 ? 1 : m.groupSize;
    ASSERT_EQ(g.voicesPlayed(), group);
    for (auto& p : g.audio->played) {
        if (p.clip.rfind("voice_", 0) == 0) {
            // Each voice of the group falls one second after the trigger, all together and not one
            // after another.
            EXPECT_NEAR(p.time - dropOffAt, 1.0, 0.05) << p.object;
        }
    }
}

// Which controller fields a mission's first cut-scene zeroes at its start and at its end.
struct HoldCase {
    int level;
    // The drive flags cover forward input, engine rpm, speed and torque as one set, with reverse
    // input on its own. True means the values are zeroed at that point and false that they are
    // left alone. controlCleared tells whether the control flag is off during the cut-scene.
    bool driveAtStart, reverseAtStart, controlCleared, driveAtEnd, reverseAtEnd;
};

class ControllerHoldTest : public ::testing::TestWithParam<HoldCase> {};

// Reading the row of mission 6: the start keeps the drive set, zeroes reverse and clears the
// control flag; the end zeroes the drive set and leaves reverse as it is.
INSTANTIATE_TEST_SUITE_P(Missions, ControllerHoldTest,
                         ::testing::Values(HoldCase{1, true, true, false, false, false},
                                           HoldCase{2, true, true, true, true, false},
                                           HoldCase{3, true, true, true, true, true},
                                           HoldCase{4, true, true, true, true, false},
                                           HoldCase{5, false, false, true, true, true},
                                           HoldCase{6, false, true, true, true, false},
                                           HoldCase{9, false, true, true, true, false},
                                           HoldCase{15, false, true, true, true, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Fills the fields with one nonzero value, so that any field found at 0 afterwards was written by
// the cut-scene.
void setAll(platform::MotorbikeController& c, float v) {
    c.steerAmount = c.steerInput = c.steerInput2 = v;
    c.forwardInput = c.reverseInput = c.engineRpm = c.speed = c.currentTorque = v;
}

TEST_P(ControllerHoldTest, FreezesAndReleasesTheFieldsOfItsRow) {
    const HoldCase& h = GetParam();
    Gameplay g(h.level);
    g.start();
    g.dismissBriefing();
    auto& c = g.controller();
    // The kit's own update would rewrite its fields every frame; only the cut-scene's writes are under test.
    c.setEnabled(false);
    setAll(c, 7);
    g.reachActive(h.level);

    EXPECT_EQ(c.steerAmount, 0);
    EXPECT_EQ(c.steerInput, 0);
    EXPECT_EQ(c.steerInput2, 0);
    // Comparing with the flag works both ways: a field that should be zeroed and is not fails, and
    // so does one that should have been left alone.
    for (float f : {c.forwardInput, c.engineRpm, c.speed, c.currentTorque}) EXPECT_EQ(f == 0, h.driveAtStart);
    EXPECT_EQ(c.reverseInput == 0, h.reverseAtStart);
    EXPECT_TRUE(c.neutral);
    EXPECT_EQ(c.controlEnabled, !h.controlCleared);

    g.runSeconds(2);
    // Refilled with 3 in the middle of the cut-scene, after the writes of the start and before
    // those of the end, so that the two sets can be told apart.
    setAll(c, 3);
    c.neutral = true;
    // Runs only the rest of the cut-scene, as two of its seconds have passed.
    g.runSeconds(kCutScene - 2);
    EXPECT_FALSE(c.neutral);
    EXPECT_TRUE(c.controlEnabled);
    // Steering is zeroed at the start alone, so the 3 from the refill survives the release.
    EXPECT_EQ(c.steerAmount, 3);
    for (float f : {c.forwardInput, c.engineRpm, c.speed, c.currentTorque}) EXPECT_EQ(f == 0, h.driveAtEnd);
    EXPECT_EQ(c.reverseInput == 0, h.reverseAtEnd);
}

// --- the fade
// -------------------------------------------------------------------------------------------------

TEST(MissionFadeTest, AlphaStaysInRangeFallsJumpsRisesAndStandsStillWhenPaused) {
    Gameplay g(7);
    g.start();
    g.dismissBriefing();
    g.reachActive(7);
    // The first sample is taken in the frame of the trigger, before the overlay has begun to fade;
    // it has to be the fully opaque one.
    std::vector<float> alphas{g.overlay().color.a};
    for (int i = 0; i < 30; ++i) {
        g.engine.runFrames(1);
        alphas.push_back(g.overlay().color.a);
    }
    // Paused in the middle of the fade-in: nothing moves.
    platform::Time::setTimeScale(0);
    // Two frames let the pause take effect before the reference value is read; the 120 frames
    // after it must not change that value.
    g.engine.runFrames(2);
    const float frozen = g.overlay().color.a;
    g.engine.runFrames(120);
    EXPECT_FLOAT_EQ(g.overlay().color.a, frozen);
    EXPECT_EQ(tasksCompleted::completedTasks, 1);
    EXPECT_TRUE(g.active("CutSceneCamera"));
    platform::Time::setTimeScale(1);
    // The limit on samples ends the loop if the fade never finishes, and the assertion after it
    // then reports the failure.
    while (g.active("FadeImage") && alphas.size() < 2000) {
        g.engine.runFrames(1);
        // Asked again after the frame, because the frame that hides the image no longer has a
        // value belonging to the fade.
        if (g.active("FadeImage")) alphas.push_back(g.overlay().color.a);
    }
    ASSERT_FALSE(g.active("FadeImage"));

    EXPECT_FLOAT_EQ(alphas.front(), 1.0f);
    // Index of the first sample at 0 that follows a positive one; 0 means not found, as the search
    // starts at 1. With samples 1, 0.5, 0.03, 0, 0, 0.6, 0.97 it is 3: the values before it must
    // not rise, and those after it must not fall.
    size_t jump = 0;
    for (size_t i = 1; i < alphas.size(); ++i) {
        EXPECT_GE(alphas[i], 0.0f);
        EXPECT_LE(alphas[i], 1.0f);
        if (alphas[i] == 0 && alphas[i - 1] > 0 && !jump) jump = i;
    }
    ASSERT_GT(jump, 0u);
    for (size_t i = 1; i < jump; ++i) EXPECT_LE(alphas[i], alphas[i - 1]) << "falls during the fade-in";
    for (size_t i = jump + 1; i < alphas.size(); ++i)
        EXPECT_GE(alphas[i], alphas[i - 1]) << "rises at the end";
    // The fade-in has to come close to 0 before it is set there, and the closing fade has to get
    // close to opaque before the image is hidden.
    EXPECT_LT(alphas[jump - 1], 0.05f);
    EXPECT_GT(alphas.back(), 0.95f);
}

TEST(MissionFadeTest, PauseHoldsTheThreeSecondWaitAndTheCompletionWait) {
    Gameplay g(9);
    g.start();
    g.dismissBriefing();
    g.reachActive(9);
    // Finishes the pick-up first. The drop-off that follows is the mission's last task, so its
    // cut-scene leads to completion.
    g.runSeconds(kCutScene);
    g.reachActive(9);
    g.runSeconds(2);  // in the three-second wait
    platform::Time::setTimeScale(0);
    // Thirty seconds would be enough for every wait left, so the hidden panel shows that the waits
    // follow game time.
    g.runSeconds(30);
    EXPECT_TRUE(g.active("CutSceneCamera"));
    EXPECT_FALSE(g.active("LevelCompl"));
    platform::Time::setTimeScale(1);
    // Only unpaused time counts: 2 + 2.9 = 4.9 s is still too early, and 5.1 s is past the five
    // seconds from trigger to panel.
    g.runSeconds(2.9);
    EXPECT_FALSE(g.active("LevelCompl"));
    g.runSeconds(0.2);
    EXPECT_TRUE(g.active("LevelCompl"));
}

// --- unlocking
// -----------------------------------------------------------------------------------------------

struct UnlockCase {
    int level;
    int stored;  // -1: the key is absent
    // The value read back at the end; 0 also stands for a key that was never written.
    int expected;
};

class UnlockRuleTest : public ::testing::TestWithParam<UnlockCase> {};

// Mission 1 raises an absent value to 2 and leaves 2 and 5 alone. Mission 3 turns 3 into 4, but
// keeps 6, which is further on, and 2, which has not reached it. Mission 2 with no key writes
// nothing. Mission 15 stores 16 although it is the last one.
INSTANTIATE_TEST_SUITE_P(OpenLevels, UnlockRuleTest,
                         ::testing::Values(UnlockCase{1, -1, 2}, UnlockCase{1, 5, 5}, UnlockCase{1, 2, 2},
                                           UnlockCase{3, 3, 4}, UnlockCase{3, 6, 6}, UnlockCase{3, 2, 2},
                                           UnlockCase{15, 15, 16}, UnlockCase{2, -1, 0}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "_stored" +
                                    (info.param.stored < 0 ? std::string("Absent")
                                                           : std::to_string(info.param.stored));
                         });

TEST_P(UnlockRuleTest, CompletionStoresTheNextLevelOnlyUnderItsRule) {
    const UnlockCase& c = GetParam();
    const testsupport::TempDir dir{"pillion-unlock"};
    {
        Gameplay g(c.level);
        // The real store replaces the harness's before the scene starts, so the completion writes
        // to the file that is reopened below.
        g.engine.services().prefs = platform::SqlitePreferenceStore::open(dir.path.string());
        if (c.stored >= 0) g.engine.services().prefs->setInt(prefkeys::kOpenLevels, c.stored);
        g.start();
        g.dismissBriefing();
        MissionScript& script = g.script(c.level);
        // Starts the completion sequence directly. The rule depends on the mission number and the
        // stored value, not on the tasks, so none needs to be ridden.
        script.startSequence(script.LevelComp());
        // The completion waits five seconds: no panel at 4.9 s, panel at 5.1 s.
        g.runSeconds(4.9);
        EXPECT_FALSE(g.active("LevelCompl"));
        g.runSeconds(0.2);
        EXPECT_TRUE(g.active("LevelCompl"));
    }
    // Read back from the file, as the next launch would.
    auto reopened = platform::SqlitePreferenceStore::open(dir.path.string());
    EXPECT_EQ(reopened->getInt(prefkeys::kOpenLevels), c.expected);
    // Reading an absent key gives 0 just as a stored 0 would, so the key itself is checked too.
    if (c.expected == 0) {
        EXPECT_FALSE(reopened->hasKey(prefkeys::kOpenLevels));
    }
}

// A write that fails (a full disk for a moment) must not cost the later unlocks of the run: the rule reads
// what the player earned, kept in memory, and it all reaches the file once the disk takes writes again.
TEST(UnlockAfterFailedWrite, LaterUnlocksLandOnceWritesSucceed) {
    const testsupport::TempDir dir{"pillion-unlock"};
    // Declared before the store and therefore destroyed after it, so the store never outlives the
    // file layer it writes through. The directory, declared first, outlasts both.
    testsupport::FailingVfs vfs;
    std::unique_ptr<platform::PreferenceStore> store =
        platform::SqlitePreferenceStore::open(dir.path.string());
    store->setInt(prefkeys::kOpenLevels, 2);
    // Opens a connection of its own, so it reports what the file holds and not what the running
    // store keeps in memory.
    auto onDisk = [&] {
        return platform::SqlitePreferenceStore::open(dir.path.string())->getInt(prefkeys::kOpenLevels);
    };
    // Completes `level` with the store plugged in; returns whether the quit found everything saved.
    auto complete = [&](int level) {
        Gameplay g(level);
        // The one store is lent to each launch in turn. Values it could not write stay in its
        // memory and go along into the next mission.
        g.engine.services().prefs = std::move(store);
        g.start();
        g.dismissBriefing();
        MissionScript& script = g.script(level);
        script.startSequence(script.LevelComp());
        g.runSeconds(5.1);
        EXPECT_TRUE(g.active("LevelCompl"));
        // The shutdown has to come before savedAtQuit() is read, as the result belongs to the
        // saving done at quit.
        g.engine.shutdown();
        // Takes the store back for the next mission and leaves a memory store in its place, so the
        // engine still has one while it is torn down.
        store = std::exchange(g.engine.services().prefs, std::make_unique<platform::MemoryPreferenceStore>());
        return g.engine.savedAtQuit();
    };

    platform::log::Capture cap;
    // Writes fail from here on until the count is set back to 0, which spans both missions below.
    vfs.failWrites(-1);
    EXPECT_FALSE(complete(2));
    EXPECT_FALSE(complete(3));
    // Mission 2 raised 2 to 3 and mission 3 raised 3 to 4 in memory, while the file still has 2.
    // Had the rule read the file, mission 3 would have found 2 and unlocked nothing.
    EXPECT_EQ(store->getInt(prefkeys::kOpenLevels), 4);
    EXPECT_EQ(onDisk(), 2);
    // One line for the outage (the scene's first write names its key), none for each write after it.
    auto lines = cap.lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.rfind("Preferences: cannot store", 0) == 0; }),
        1)
        << ::testing::PrintToString(lines);

    vfs.failWrites(0);
    // Mission 4 finds the 4 in memory and stores 5, and the quit now reports everything as saved.
    EXPECT_TRUE(complete(4));
    EXPECT_EQ(onDisk(), 5);
    // Proves that the outage really hit some writes; without it the test could pass with no
    // failure at all.
    EXPECT_GT(vfs.failedWrites(), 0);
}

// --- each mission's own differences ------------------------------------------------------------------------

// Records where the motorbike stands at the moment the cut-scene camera is shown.
class ShownProbe : public platform::Component {
public:
    // Must be set before the camera is next shown, since onEnable reads it. The test adds the
    // probe while the camera is hidden, which leaves time for that.
    platform::GameObject* bike = nullptr;
    std::vector<Vec3> bikeAtShow;
    void onEnable() override { bikeAtShow.push_back(bike->transform().position()); }
};

TEST(Level1Test, PickUpShowsTheCameraBeforeTheBikeMoves) {
    for (int level : {1, 2}) {
        SCOPED_TRACE("mission " + std::to_string(level));
        Gameplay g(level);
        g.start();
        g.dismissBriefing();
        g.runSeconds(0.2);
        auto* probe = g.object("CutSceneCamera")->addComponent<ShownProbe>();
        probe->bike = g.bike();
        // Taken before the trigger, to tell apart a camera shown at the old place from one shown
        // after the bike was moved.
        const Vec3 enteredAt = g.bike()->transform().position();
        g.reachActive(level);
        const auto& stop = stopsOf(level).tasks[0];
        const Vec3 placed{stop.x, stop.y, stop.z};
        // The probe gets one entry for each time the camera is shown, so a second entry would mean
        // it was switched on twice in one trigger.
        ASSERT_EQ(probe->bikeAtShow.size(), 1u);
        // Mission 1 places the bike last; every other mission places it before showing the camera.
        const Vec3 expected = level == 1 ? enteredAt : placed;
        EXPECT_NEAR(glm::length(probe->bikeAtShow[0] - expected), 0.0f, 1e-3);
        expectPose(g.bike(), placed, stop.yaw, "placed in the same frame");
        EXPECT_EQ(g.controller().controlEnabled, level == 1) << "only mission 1 keeps the control flag";
    }
}

TEST(Level4Test, WritesFourControllerLinesPerCutScene) {
    platform::log::Capture log;
    Gameplay g(4);
    g.start();
    g.dismissBriefing();
    // With the controller's own update off, the zeros written by the freeze are still there when
    // the lines are printed.
    g.controller().setEnabled(false);
    g.reachActive(4);
    g.runSeconds(kCutScene);
    g.reachActive(4);
    g.runSeconds(kCutScene);
    std::vector<std::string> lines;
    for (auto& l : log.lines())
        if (l.rfind("Acceleration Forward", 0) == 0 || l.rfind("Bike RPm motor ", 0) == 0 ||
            l.rfind("bike Speed", 0) == 0 || l.rfind("Bike current torque", 0) == 0)
            lines.push_back(l);
    // The freeze zeroed the drive set, so each value prints as 0.
    const std::vector<std::string> once = {"Acceleration Forward0", "Bike RPm motor 0", "bike Speed0",
                                           "Bike current torque0"};
    // One pick-up and one drop-off, each writing the four lines in the same order; comparing whole
    // lists also catches extra or swapped lines.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(lines, twice);
}

TEST(Level5Test, SecondPassengerGetsOnAfterTheFirstGetsOffAndTheBannerStaysHidden) {
    platform::log::Capture log;
    Gameplay g(5);
    g.start();
    g.dismissBriefing();
    g.runSeconds(0.2);
    auto* ads = MobAdsNetwork::instance;
    ASSERT_NE(ads, nullptr);
    // The starting point for the banner checks: it is showing while the bike is ridden, so each
    // later Hide is the work of a cut-scene.
    EXPECT_EQ(ads->statusOfBanner, MobAdsNetwork::BannerStatus::Show);

    // Task 0: the first passenger gets on; fade does not ask for the banner again.
    g.reachActive(5);
    EXPECT_EQ(ads->statusOfBanner, MobAdsNetwork::BannerStatus::Hide);
    g.runSeconds(kCutScene);
    EXPECT_TRUE(g.active("L5PassBoy1"));
    EXPECT_FALSE(g.active("L5Boy1"));
    EXPECT_EQ(ads->statusOfBanner, MobAdsNetwork::BannerStatus::Hide);

    // Task 1: drop-off of the first, and six seconds later the second walks to the bike wherever it stands.
    const Vec3 femBefore = g.object("L5Fem2")->transform().position();
    g.reachActive(5);
    EXPECT_EQ(tasksCompleted::completedTasks, 2);
    g.runSeconds(kCutScene);
    EXPECT_TRUE(g.active("L5Boy1")) << "the first passenger stays at the stop";
    EXPECT_FALSE(g.active("L5PassBoy1"));
    EXPECT_EQ(g.voices("L5Boy1"), 1);
    EXPECT_TRUE(g.controller().controlEnabled) << "the rider has the bike between the two cut-scenes";
    EXPECT_FALSE(g.active("CutSceneCamera"));
    EXPECT_EQ(ads->statusOfBanner, MobAdsNetwork::BannerStatus::Hide);
    // The rider moves on a little before fade2 takes the bike again.
    const Vec3 movedTo = g.bike()->transform().position() + Vec3(0, 0, -2);
    g.bike()->transform().setPosition(movedTo);
    // One kCutScene has passed since the trigger, so the run stops 0.05 s after the six-second
    // mark, just after the second cut-scene has begun.
    g.runSeconds(6.0 - kCutScene + 0.05);
    EXPECT_FALSE(g.controller().controlEnabled);
    EXPECT_TRUE(g.active("CutSceneCamera"));
    EXPECT_TRUE(g.active("L5Fem2"));
    // Unlike a normal task, the second cut-scene leaves the bike where the rider took it and
    // centres the orbit there.
    EXPECT_NEAR(glm::length(g.bike()->transform().position() - movedTo), 0.0f, 0.05f) << "not placed again";
    EXPECT_NEAR(glm::length(g.cutCamera().orbitCentre() - movedTo), 0.0f, 0.05f);
    // The second cut-scene takes five seconds. Only at its end does the banner come back, after
    // staying hidden through the gap between the two.
    g.runSeconds(5.1);
    EXPECT_FALSE(g.active("L5Fem2"));
    EXPECT_TRUE(g.active("L5PassFem2"));
    EXPECT_EQ(g.voices("L5Fem2"), 0);
    EXPECT_EQ(ads->statusOfBanner, MobAdsNetwork::BannerStatus::Show);
    EXPECT_TRUE(g.controller().controlEnabled);
    EXPECT_TRUE(g.active("MainCamera"));
    EXPECT_GT(glm::length(g.object("L5Fem2")->transform().position() - femBefore), 2.0f) << "she walked";
    EXPECT_EQ(log.count("3rd tasks"), 0);

    // Task 2: the final drop-off plays her voice although the counter is odd, and toggles nobody.
    g.reachActive(5);
    EXPECT_EQ(log.count("3rd tasks"), 1);
    EXPECT_EQ(tasksCompleted::completedTasks, 3);
    EXPECT_TRUE(g.active("CutSceneCamera"));
    EXPECT_FALSE(g.active("L5PassFem2"));
    expectPose(g.object("L5Fem2"), {-349.1241f, 9214.696f, 131.15f}, 180, "Fem2 at the drop-off");
    g.runSeconds(kCutScene);
    EXPECT_EQ(g.voices("L5Fem2"), 1);
    EXPECT_TRUE(g.active("L5Fem2"));
    EXPECT_FALSE(g.active("L5PassFem2"));
    EXPECT_TRUE(g.active("LevelCompl"));
    EXPECT_EQ(g.activeTarget(5), nullptr);
    // Still one after the whole cut-scene: the line belongs to the trigger and is not written
    // again at the end.
    EXPECT_EQ(log.count("3rd tasks"), 1);
}

TEST(Level7Test, CompletionWritesTwoOrThreeDiagnosticLines) {
    // With 7 stored the completion unlocks mission 8 and prints the new number as a third line.
    // With 3 stored the rule does not apply and two lines are left.
    for (int stored : {7, 3}) {
        SCOPED_TRACE("stored " + std::to_string(stored));
        platform::log::Capture log;
        Gameplay g(7);
        platform::services().prefs->setInt(prefkeys::kOpenLevels, stored);
        g.start();
        g.dismissBriefing();
        g.reachActive(7);
        g.runSeconds(kCutScene);
        g.reachActive(7);
        g.runSeconds(kCutScene);
        std::vector<std::string> lines;
        // Collecting begins at the line with the equals signs, so similar lines written earlier,
        // such as during the start, are not counted.
        bool after = false;
        for (auto& l : log.lines()) {
            if (l.rfind("Selected Level =====", 0) == 0) after = true;
            if (after && (l.rfind("Selected Level", 0) == 0 || l.rfind("Opened Levels", 0) == 0 || l == "8"))
                lines.push_back(l);
        }
        std::vector<std::string> want = {"Selected Level =====7", "Opened Levels" + std::to_string(stored)};
        if (stored == 7) want.push_back("8");
        EXPECT_EQ(lines, want);
    }
}

TEST(Level8Test, PickUpShiftsTheFirstRiderAlongX) {
    Gameplay g(8);
    g.start();
    g.dismissBriefing();
    // Read before the pick-up moves the rider. Put through the bike's transform afterwards, it
    // gives the place where an unshifted rider would sit.
    const Vec3 seatLocal = g.object("L8Pass0")->transform().localPosition;
    g.reachActive(8);
    const Vec3 bikePos = g.bike()->transform().position();
    const Vec3 seatWorld = g.bike()->transform().transformPoint(seatLocal);
    // The shift is measured in world space: 0.45 along x, with z unchanged.
    EXPECT_NEAR(g.object("L8Pass0")->transform().position().x - seatWorld.x, 0.45f, 1e-3);
    EXPECT_NEAR(g.object("L8Pass0")->transform().position().z, seatWorld.z, 1e-3);
    EXPECT_NEAR(g.object("L8Pass1")->transform().position().x,
                g.bike()->transform().transformPoint(g.object("L8Pass1")->transform().localPosition).x, 1e-3);
    (void)bikePos;
    g.runSeconds(kCutScene);
    EXPECT_TRUE(g.active("L8Pass0"));
}

struct TaskLogCase {
    // Mission number; the list beside it has one entry for each task in order, and its length sets
    // how many tasks the test plays.
    int level;
    std::vector<std::string> perTask;  // "" where the task writes nothing
};

class TaskLogTest : public ::testing::TestWithParam<TaskLogCase> {};

INSTANTIATE_TEST_SUITE_P(
    Missions, TaskLogTest,
    ::testing::Values(TaskLogCase{11,
                                  {"Level 11 Task 1", "Level 11 Task 2", "Level 11 Task 3", "Level 11 Task 4",
                                   "Level 11 Task 5", "Level 11 Task 6"}},
                      TaskLogCase{12,
                                  {"Level 12 Task 1", "Level 12 Task 2", "Level 12 Task 3", "Level 12 Task 4",
                                   "Level 12 Task 5", "Level 12 Task 6"}},
                      TaskLogCase{14, {"", "", "", "", "", "", "Tasks 7 completed", "Tasks 8 Completed"}},
                      TaskLogCase{13, {"", "", "", "", "", ""}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_P(TaskLogTest, EachTaskWritesItsLineWhenTheControlsGo) {
    const TaskLogCase& c = GetParam();
    Gameplay g(c.level);
    g.start();
    g.dismissBriefing();
    for (size_t k = 0; k < c.perTask.size(); ++k) {
        // A new capture for each task keeps the lines of earlier tasks out of the comparison.
        platform::log::Capture log;
        g.reachActive(c.level);
        std::vector<std::string> want;
        // A task that writes nothing leaves the list empty, and the comparison then demands that
        // no such line appears.
        if (!c.perTask[k].empty()) want.push_back(c.perTask[k]);
        std::vector<std::string> got;
        for (auto& l : log.lines())
            if (l.rfind("Level ", 0) == 0 || l.rfind("Tasks ", 0) == 0) got.push_back(l);
        EXPECT_EQ(got, want) << "task " << k;
        // The cut-scene has to finish before the next target can be reached by riding.
        g.runSeconds(kCutScene);
    }
}

// Riding passengers shifted by a task row: mission, task, slot, offset along x.
struct ShiftCase {
    int level, task, slot;
    float dx;
};

class RiderShiftTest : public ::testing::TestWithParam<ShiftCase> {};

// All three rows are pick-ups, having even task numbers, and each shifts the middle one of three:
// slot 4 of 3 to 5, or slot 7 of 6 to 8.
INSTANTIATE_TEST_SUITE_P(Missions, RiderShiftTest,
                         ::testing::Values(ShiftCase{13, 2, 4, -0.3f}, ShiftCase{13, 4, 7, 0.3f},
                                           ShiftCase{14, 4, 4, 0.3f}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Task" +
                                    std::to_string(info.param.task);
                         });

TEST_P(RiderShiftTest, ShiftIsAppliedOnceAndShowsWhenThePickUpEnds) {
    const ShiftCase& c = GetParam();
    Gameplay g(c.level);
    g.start();
    g.dismissBriefing();
    const std::string name = "L" + std::to_string(c.level) + "Pass" + std::to_string(c.slot);
    // The seat is read before any task, so a shift made too early, by one of the tasks played
    // first, would show in the difference too.
    const Vec3 seat = g.object(name)->transform().localPosition;
    for (int k = 0; k < c.task; ++k) {
        g.reachActive(c.level);
        g.runSeconds(kCutScene);
    }
    g.reachActive(c.level);
    const Vec3 shifted = g.object(name)->transform().localPosition - seat;
    // Both pick-ups face yaw 90: world x runs along the bike's local z.
    EXPECT_NEAR(shifted.z, c.dx, 1e-3);
    EXPECT_NEAR(shifted.x, 0, 1e-3);
    // The offset is already in place at the trigger while the rider is still hidden, so the
    // passenger never visibly jumps.
    EXPECT_FALSE(g.active(name));
    g.runSeconds(kCutScene);
    EXPECT_TRUE(g.active(name));
    EXPECT_NEAR((g.object(name)->transform().localPosition - seat).z, c.dx, 1e-3) << "applied once";
}

TEST(Level14Test, SlotsThreeToFiveArePickedUpTwice) {
    Gameplay g(14);
    g.start();
    g.dismissBriefing();
    // Plays tasks 0 to 3: the first group is taken and dropped, then the second.
    for (int k = 0; k < 4; ++k) {
        g.reachActive(14);
        g.runSeconds(kCutScene);
    }
    // After task 3 the second group stands at its first destination.
    for (int s = 3; s <= 5; ++s) EXPECT_TRUE(g.active("L14Anim" + std::to_string(s)));
    g.reachActive(14);  // task 4: the same three, back beside the bike and walking
    // In slot order, so slot s is found at index s - 3.
    const std::vector<Vec3> stand = {
        {301.3f, 9214.683f, 56.21f}, {301.9f, 9214.683f, 56.21f}, {300.6057f, 9214.683f, 56.21f}};
    for (int s = 3; s <= 5; ++s) {
        const std::string f = "L14Anim" + std::to_string(s);
        expectPose(g.object(f), stand[s - 3], 180, f);
        EXPECT_TRUE(g.object(f)->getComponent<platform::Animator>()->triggerSet("Walking"));
    }
    g.runSeconds(kCutScene);
    for (int s = 3; s <= 5; ++s) {
        EXPECT_FALSE(g.active("L14Anim" + std::to_string(s)));
        EXPECT_TRUE(g.active("L14Pass" + std::to_string(s)));
    }
    g.reachActive(14);
    g.runSeconds(kCutScene);
    // One voice at the drop-off of task 3 and one at that of task 5; the pick-up in between adds
    // none.
    for (int s = 3; s <= 5; ++s) EXPECT_EQ(g.voices("L14Anim" + std::to_string(s)), 2);
}

TEST(Level15Test, LastDropOffMakesTheBodyKinematicAndFinishesWithTenTasks) {
    Gameplay g(15);
    g.start();
    g.dismissBriefing();
    // Five groups with a pick-up and a drop-off each make ten tasks.
    for (int k = 0; k < 10; ++k) {
        g.reachActive(15);
        g.runSeconds(kCutScene);
    }
    EXPECT_EQ(tasksCompleted::completedTasks, 10);
    EXPECT_TRUE(g.active("LevelCompl"));
    // Read from the task table: the last row asks for a kinematic body, while row 7, a drop-off as
    // well, does not.
    EXPECT_EQ(g.script(15).data().tasks.back().kinematic, true);
    EXPECT_EQ(g.script(15).data().tasks[7].kinematic, false);
}

// ThankSound, offered to scene content: half a second of game time, then the figure's voice.
struct ThankCase {
    int level;
    int passNo;  // -1: ThankSound() on Boy1
    const char* figure;
};

class ThankSoundTest : public ::testing::TestWithParam<ThankCase> {};

INSTANTIATE_TEST_SUITE_P(Missions, ThankSoundTest,
                         ::testing::Values(ThankCase{1, -1, "L1Boy1"}, ThankCase{3, -1, "L3Boy1"},
                                           ThankCase{4, -1, "L4Boy1"}, ThankCase{11, 3, "L11Anim3"},
                                           ThankCase{12, 0, "L12Anim0"}, ThankCase{13, 8, "L13Anim8"},
                                           ThankCase{14, 5, "L14Anim5"}, ThankCase{15, 9, "L15Anim9"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The concrete class has to be known to call ThankSound, hence a branch for each mission. Missions
// 1, 3 and 4 take no passenger number and ignore passNo. Every level not listed goes to mission
// 15's class, so a new row in the table needs a branch of its own.
platform::Sequence thankSoundOf(Gameplay& g, int level, int passNo) {
    switch (level) {
        case 1:
            return g.scriptAs<Level1>(1).ThankSound();
        case 3:
            return g.scriptAs<Level3>(3).ThankSound();
        case 4:
            return g.scriptAs<Level4>(4).ThankSound();
        case 11:
            return g.scriptAs<Level11>(11).ThankSound(passNo);
        case 12:
            return g.scriptAs<Level12>(12).ThankSound(passNo);
        case 13:
            return g.scriptAs<Level13>(13).ThankSound(passNo);
        case 14:
            return g.scriptAs<Level14>(14).ThankSound(passNo);
        default:
            return g.scriptAs<Level15>(15).ThankSound(passNo);
    }
}

TEST_P(ThankSoundTest, PlaysTheVoiceHalfASecondLater) {
    const ThankCase& c = GetParam();
    Gameplay g(c.level);
    g.start();
    g.dismissBriefing();
    // No task calls it here; the sequence is started by hand on the mission's script, so no
    // cut-scene voice can mix in.
    g.script(c.level).startSequence(thankSoundOf(g, c.level, c.passNo));
    // Silent at 0.45 s and heard at 0.55 s, which puts the voice at half a second.
    g.runSeconds(0.45);
    EXPECT_EQ(g.voices(c.figure), 0);
    g.runSeconds(0.1);
    EXPECT_EQ(g.voices(c.figure), 1);
    // The total over all figures, so nobody but the chosen one may have spoken.
    EXPECT_EQ(g.voicesPlayed(), 1);
}

TEST(MissionScriptTest, CollisionWithoutARowOnlyHidesTheControls) {
    Gameplay g(2);
    g.start();
    g.dismissBriefing();
    // Mission 2 has two tasks, rows 0 and 1, so a counter of 2 points just past the table. The
    // collision still hides the controls and the map, but starts no cut-scene, counts nothing and
    // leaves the bike in place.
    tasksCompleted::completedTasks = 2;
    const Vec3 before = g.bike()->transform().position();
    g.script(2).Collision();
    EXPECT_FALSE(g.active("Controlls"));
    EXPECT_FALSE(g.active("MiniMap"));
    EXPECT_FALSE(g.active("CutSceneCamera"));
    EXPECT_EQ(tasksCompleted::completedTasks, 2);
    EXPECT_EQ(g.bike()->transform().position(), before);
}

}  // namespace
