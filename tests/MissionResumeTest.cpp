// A mission in progress saved and put back: the real gameplay scene writes its snapshot after every task
// and every 5 s of riding (never during a cut-scene or a pause), a relaunch resumes each passenger shape
// into exactly the saved state with the cut-scenes done, the saved mission goes when the mission ends or
// another starts, and a snapshot that does not fit its mission starts that mission afresh. The main menu
// offers the mission only once the privacy policy is accepted.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/GamePlayBtns.h"
#include "mission/MissionSnapshot.h"
#include "mission/RideAssist.h"
#include "platform/FileStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiEvents.h"
#include "support/FrontEndHarness.h"
#include "support/GameplayHarness.h"

using missiontest::Gameplay;

namespace {

// The harness is expected to run on the in-memory file store, whose files and write count the
// tests inspect. The cast to a reference throws std::bad_cast if another store is plugged in.
platform::MemoryFileStore& files(platform::Engine& engine) {
    return dynamic_cast<platform::MemoryFileStore&>(*engine.services().files);
}

// Decodes the file afresh on each call, so a test sees what is stored now and not what the script
// holds. A missing file gives nullopt; the decoder's reason for refusing one is dropped.
std::optional<MissionSnapshot> saved(platform::Engine& engine) {
    auto& f = files(engine).files;
    auto it = f.find(MissionSnapshot::kFileName);
    if (it == f.end()) return std::nullopt;
    std::string why;
    return MissionSnapshot::decode(it->second, why);
}

// Every task of `level` up to (not including) `upTo`, each with its cut-scenes, then a few seconds of riding
// so the bike is neither at the start nor at a stop.
void rideTo(Gameplay& g, int level, int upTo) {
    g.dismissBriefing();
    for (int k = 0; k < upTo; ++k) {
        g.reachActive(level);
        // Mission 5's second task runs two cut-scenes: the second starts six seconds after the
        // trigger and lasts about five, so 12 s covers both where kCutScene would stop between
        // them.
        g.runSeconds(level == 5 && k == 1 ? 12 : missiontest::kCutScene);
    }
    platform::Input::setKey(platform::Key::Up, true);
    g.runSeconds(1.5);
    platform::Input::setKey(platform::Key::Up, false);
}

// The snapshot of `level` ridden up to task `upTo` in a launch of its own; `assisted` as if shown the way.
MissionSnapshot ridden(int level, int upTo, bool assisted = false) {
    // The launch ends with this function, so the returned snapshot is all that passes into the
    // test's next launch.
    Gameplay g(level);
    g.start();
    rideTo(g, level, upTo);
    // Set just before the capture, because the flag is part of the snapshot.
    g.object("GamePlayBtns")->getComponent<RideAssist>()->setAssisted(assisted);
    return g.script(level).capture();
}

void expectSame(const MissionSnapshot& a, const MissionSnapshot& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.tasks, b.tasks);
    // Times and poses get small tolerances, since the resumed scene has run its start before it is
    // captured again; counters, legs and flags must match exactly.
    EXPECT_NEAR(a.timeRemaining, b.timeRemaining, 0.05);
    EXPECT_LT(glm::length(a.bike.position - b.bike.position), 0.05f);
    EXPECT_NEAR(a.bike.yaw, b.bike.yaw, 0.1);
    EXPECT_EQ(a.assisted, b.assisted);
    EXPECT_NEAR(a.elapsed, b.elapsed, 0.05);
    EXPECT_NEAR(a.legStart, b.legStart, 1e-6);
    EXPECT_EQ(a.legs, b.legs);
    EXPECT_EQ(a.riders, b.riders);
    // The size check protects the indexing below. As a fatal assertion in a helper, it leaves only
    // this function, and the calling test carries on.
    ASSERT_EQ(a.figures.size(), b.figures.size());
    for (size_t i = 0; i < a.figures.size(); ++i) {
        EXPECT_EQ(a.figures[i].shown, b.figures[i].shown) << "figure " << i;
        EXPECT_LT(glm::length(a.figures[i].pose.position - b.figures[i].pose.position), 0.05f)
            << "figure " << i;
    }
}

}  // namespace

TEST(MissionResume, SavesAfterEveryTaskAndEveryFiveSecondsOfRidingOnly) {
    Gameplay g(6);
    g.start();
    auto& store = files(g.engine);
    // Eight seconds is longer than the five-second save interval, so a clock that ran behind the
    // briefing would already have written.
    g.runSeconds(8);
    EXPECT_EQ(store.writes, 0) << "nothing is ridden behind the briefing";

    g.dismissBriefing();
    // 4.9 s and then 0.2 s more bracket the first save at five seconds of riding.
    g.runSeconds(4.9);
    EXPECT_EQ(store.writes, 0);
    g.runSeconds(0.2);
    ASSERT_EQ(store.writes, 1);
    EXPECT_EQ(saved(g.engine)->tasks, 0);

    g.reachActive(6);  // a pick-up: the cut-scene holds the bike for five seconds
    // The cut-scene also lasts five seconds: at 4.8 s nothing may have been written, and at 4.8 +
    // 0.4 = 5.2 s the ride is back and the task is saved.
    g.runSeconds(4.8);
    EXPECT_EQ(store.writes, 1) << "nothing is saved while a cut-scene plays";
    g.runSeconds(0.4);
    ASSERT_EQ(store.writes, 2) << "saved as the task's cut-scene hands the ride back";
    auto s = saved(g.engine);
    EXPECT_EQ(s->tasks, 1);
    EXPECT_EQ(s->riders, (std::vector<bool>{true, false})) << "the first passenger rides";
    EXPECT_FALSE(s->figures[0].shown);
    EXPECT_TRUE(s->figures[1].shown);

    g.object("GamePlayBtns")->getComponent<GamePlayBtns>()->Pause();
    // Twelve paused seconds would hold two save intervals if paused time counted.
    g.runSeconds(12);
    EXPECT_EQ(store.writes, 2) << "nor while paused";
    g.object("GamePlayBtns")->getComponent<GamePlayBtns>()->Resume();
    // Only riding time adds up to the next save, and exactly one more write is due after 5.1 s.
    g.runSeconds(5.1);
    EXPECT_EQ(store.writes, 3);
}

TEST(MissionResume, EveryPassengerShapeComesBackAsItWasSavedAndRidesOn) {
    // Single passenger, the two-passenger mission mid-way, groups of one and of three.
    for (auto [level, upTo] : {std::pair{1, 1}, {5, 2}, {6, 2}, {14, 5}}) {
        SCOPED_TRACE("mission " + std::to_string(level) + " after " + std::to_string(upTo) + " tasks");
        const MissionSnapshot before = ridden(level, upTo, level == 6);
        // Confirms the preparing ride really finished its tasks; otherwise the comparison below
        // would prove little.
        ASSERT_EQ(before.tasks, upTo);
        Gameplay g(level);
        // The request has to be made before start(), which is where the script decides between
        // resuming and a fresh mission.
        MissionSnapshot::requestResume(before);
        g.start();
        expectSame(g.script(level).capture(), before);
        EXPECT_EQ(tasksCompleted::completedTasks, upTo);
        for (int k = 0; k < g.script(level).taskCount(); ++k)
            EXPECT_EQ(g.script(level).Tasks[k]->activeSelf(), k == upTo) << "target " << k;
        EXPECT_TRUE(g.active("DestPanel")) << "the ride waits behind the briefing";
        EXPECT_FALSE(g.active("CutSceneCamera"));
        g.runSeconds(0.2);
        EXPECT_FALSE(g.active("SplitToast")) << "the legs ridden before were shown then";
        EXPECT_EQ(g.object("GamePlayBtns")->getComponent<RideAssist>()->assisted(), level == 6);

        // The next task runs as it would have: the counter moves on and the ride comes back after it.
        g.dismissBriefing();
        g.runSeconds(0.5);
        // Half a second without a key pressed: speed above the limit can only come from the saved
        // motion, not from new throttle.
        EXPECT_GT(g.controller().forwardSpeed(), 0.5f) << "the bike rolls on at about its saved speed";
        g.reachActive(level);
        EXPECT_EQ(tasksCompleted::completedTasks, upTo + 1);
        g.runSeconds(missiontest::kCutScene);
        EXPECT_TRUE(g.active("Controlls"));
    }
}

TEST(MissionResume, TheSavedMissionGoesWhenItEndsOrAnotherStartsAndStaysOnTheWayToTheMenu) {
    // Each row ends the mission in its own way and names the panel that must then be showing, so
    // the saved file is checked only for an ending that really happened.
    const struct {
        const char* name;
        std::function<void(Gameplay&)> end;
        const char* panel;
    } endings[] = {
        {"completed (the last cut-scene saves nothing)",
         [](Gameplay& g) {
             g.reachActive(1);
             g.runSeconds(missiontest::kCutScene);
             g.reachActive(1);
             // Runs through the last cut-scene and the wait for the panel, and past another save
             // interval, so a late save of the finished mission would show.
             g.runSeconds(12);
         },
         "LevelCompl"},
        {"failed",
         [](Gameplay& g) {
             // Leaves a fifth of a second on the shared countdown, and the one-second run then
             // lets it expire.
             Timer::timeRemaining = 0.2f;
             g.runSeconds(1);
         },
         "LevelFailed"},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        Gameplay g(1);
        g.start();
        // With upTo 0 no task is done, only 1.5 s of riding. The five seconds that follow take it
        // past the first periodic save.
        rideTo(g, 1, 0);
        g.runSeconds(5);
        ASSERT_TRUE(saved(g.engine));
        e.end(g);
        EXPECT_TRUE(g.active(e.panel));
        EXPECT_FALSE(saved(g.engine));
    }
    {  // another mission starts, and one left for the menu stays
        Gameplay g(2);
        files(g.engine).files[MissionSnapshot::kFileName] = "{\"version\": 1}";
        g.start();
        EXPECT_FALSE(saved(g.engine)) << "a new mission replaces the saved one";
        g.dismissBriefing();
        g.runSeconds(5.1);
        ASSERT_TRUE(saved(g.engine));
        // Leaving for the menu neither ends the mission nor starts another one, so the file must
        // still be there a second later.
        g.object("GamePlayBtns")->getComponent<GamePlayBtns>()->Menu();
        g.runSeconds(1);
        EXPECT_TRUE(saved(g.engine));
    }
}

TEST(MissionResume, ASnapshotThatDoesNotFitItsMissionStartsTheMissionAfreshWithOneLine) {
    // A valid base: mission 6 after its first task. It has two passengers and four tasks, numbered
    // 0 to 3, so setting tasks to 4 is the first value out of range.
    const MissionSnapshot fits = ridden(6, 1);
    // Changes a copy, so each case differs from the valid snapshot in one respect and its refusal
    // can be put down to that.
    auto changed = [&](auto change) {
        MissionSnapshot s = fits;
        change(s);
        return s;
    };
    const struct {
        const char* name;
        MissionSnapshot snapshot;
        const char* reason;
    } cases[] = {
        {"past its last task", changed([](auto& s) { s.tasks = 4; }), "task 4 of a mission of 4"},
        {"too few passengers", changed([](auto& s) { s.riders.pop_back(); }), "not 2 passengers"},
        {"too many passengers", changed([](auto& s) { s.figures.push_back(s.figures[0]); }),
         "not 2 passengers"},
        {"the bike far away", changed([](auto& s) { s.bike.position.x += 5000; }), "far from"},
        {"the bike under the city", changed([](auto& s) { s.bike.position.y -= 50; }), "far from"},
        {"a passenger far away", changed([](auto& s) { s.figures[1].pose.position.z = -9000; }), "far from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gameplay g(6);
        platform::log::Capture log;
        // The same snapshot is both on disk and requested. The refusal must therefore drop the
        // request and remove the file as well.
        files(g.engine).files[MissionSnapshot::kFileName] = c.snapshot.encode();
        MissionSnapshot::requestResume(c.snapshot);
        g.start();
        EXPECT_EQ(tasksCompleted::completedTasks, 0);
        // The full countdown proves a fresh start; the saved ride had already used up part of it.
        EXPECT_FLOAT_EQ(Timer::timeRemaining, g.script(6).data().countdown);
        EXPECT_TRUE(g.active("L6Task0"));
        EXPECT_FALSE(saved(g.engine)) << "removed";
        int lines = 0;
        for (const std::string& l : log.lines())
            if (l.rfind("The saved mission is ignored: ", 0) == 0) {
                ++lines;
                EXPECT_NE(l.find(c.reason), std::string::npos) << l;
            }
        // One line in total, carrying the reason: the refusal is neither silent nor repeated.
        EXPECT_EQ(lines, 1);
    }
}

TEST(MissionResume, TheMenuOffersItOnlyPastThePrivacyPanelAndResumePutsTheRideBack) {
    // Ridden before the menu's Game exists, so the two launches do not overlap.
    const MissionSnapshot ride = ridden(6, 2);
    frontendtest::TempDir dir;
    frontendtest::Game g(dir.path);
    // The file must be in place before the scene starts, since the menu looks for it then.
    files(g.engine).files[MissionSnapshot::kFileName] = ride.encode();
    g.start(scenes::kMainMenu);
    EXPECT_TRUE(g.active("PrivPolicy"));
    EXPECT_FALSE(g.active("Resume"));
    g.click("PrivAccepted");
    ASSERT_TRUE(g.active("Resume"));
    EXPECT_EQ(g.object("ResumeCaption")->getComponent<platform::ui::Label>()->text, "RESUME MISSION 6");
    ASSERT_NE(g.engine.focus().focused(), nullptr);
    EXPECT_EQ(g.engine.focus().focused()->gameObject().name, "Resume") << "the keys start on it";

    g.click("Resume");
    ASSERT_TRUE(g.runUntilScene(scenes::kGameplay));
    // Gives the new scene two frames to start and put the ride back before its state is read.
    g.engine.runFrames(2);
    EXPECT_EQ(LevelSelection::SelectedLevel, 6);
    EXPECT_EQ(tasksCompleted::completedTasks, 2);
    EXPECT_TRUE(g.active("L6Task2"));
    EXPECT_NEAR(Timer::timeRemaining, ride.timeRemaining, 0.05);
}

TEST(MissionResume, TheMenuShowsNoOfferWithoutASoundSavedMission) {
    for (const char* file : {"", "{\"version\": 1, \"level\": 6}", "not json"}) {
        SCOPED_TRACE(file);
        frontendtest::TempDir dir;
        frontendtest::Game g(dir.path);
        // Accepts the policy beforehand; with the privacy panel up, the missing offer would say
        // nothing about the file.
        g.prefs().setInt("PrivPolicy", 2);
        // A case without text stands for no saved file at all, which must stay silent. The other
        // two are refused with one line each.
        if (*file) files(g.engine).files[MissionSnapshot::kFileName] = file;
        platform::log::Capture log;
        g.start(scenes::kMainMenu);
        EXPECT_TRUE(g.active("MainMenu"));
        EXPECT_FALSE(g.active("Resume"));
        ASSERT_NE(g.engine.focus().focused(), nullptr);
        EXPECT_EQ(g.engine.focus().focused()->gameObject().name, "Play");
        int lines = 0;
        for (const std::string& l : log.lines()) lines += l.rfind("The saved mission is ignored", 0) == 0;
        EXPECT_EQ(lines, *file ? 1 : 0);
        // A refused file is deleted, so the next launch does not report it again, and without a
        // file the menu creates none.
        EXPECT_TRUE(files(g.engine).files.empty());
    }
}
