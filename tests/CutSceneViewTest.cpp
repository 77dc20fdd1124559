// What the passenger cut-scenes show, over all 61 of them, in campaign order (the orbit sense carried from
// mission to mission) and from fresh launches (each mission with the sense it starts a launch with): the
// orbiting camera never comes within its near plane of a building, prop, trunk, crown or shelter roof while
// the picture is not black, the line from it to the bike is clear, the bike stays inside its view and no two
// passengers' bodies stand inside each other. Also: the passengers waiting at a pick-up stand apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support/CityRide.h"
#include "support/GameplayHarness.h"

using namespace platform;

namespace {

using missiontest::Gameplay;

constexpr float kAspect = 16.f / 9.f;  // the window's shape

struct Tally {
    int cutScenes = 0;
    long visibleFrames = 0;
    std::vector<std::string> faults;
};

// Whether a world point lies inside the camera's view.
bool inView(const GameObject& camera, Vec3 p) {
    const Transform& t = camera.transform();
    Vec3 d = p - t.position();
    float z = glm::dot(d, t.forward());
    if (z <= 0.3f) return false;
    float tanHalf = std::tan(glm::radians(camera.getComponent<Camera>()->fieldOfView * 0.5f));
    return std::abs(glm::dot(d, t.up()) / z) < tanHalf &&
           std::abs(glm::dot(d, t.right()) / z) < tanHalf * kAspect;
}

// The walking figures waiting near the stop of the next pick-up stand at least a shoulder width apart.
void checkWaiting(Gameplay& g, int level, int task, Tally& tally) {
    Vec3 stop = g.script(level).data().tasks[task].bike.position;
    std::vector<GameObject*> near;
    for (GameObject* o : g.engine.allObjects())
        if (o->activeInHierarchy() && o->getComponent<Animator>() && o->name.rfind("L", 0) == 0 &&
            o->name.find("Pass") == std::string::npos && glm::length(o->transform().position() - stop) < 10)
            near.push_back(o);
    for (size_t i = 0; i < near.size(); ++i)
        for (size_t j = i + 1; j < near.size(); ++j) {
            Vec3 d = near[i]->transform().position() - near[j]->transform().position();
            if (glm::length(Vec2(d.x, d.z)) < 0.7f)
                tally.faults.push_back("mission " + std::to_string(level) + " task " + std::to_string(task) +
                                       ": " + near[i]->name + " and " + near[j]->name +
                                       " stand inside each other");
        }
}

// Two walking figures of the mission shown closer than a body's width, by where their bodies are drawn, or
// "".
std::string bodiesInsideEachOther(Gameplay& g, int level) {
    std::vector<std::pair<std::string, Vec3>> bodies;
    for (GameObject* o : g.object("Level" + std::to_string(level) + "Root")->children())
        if (o->activeInHierarchy() && o->getComponent<Animator>())
            for (GameObject* c : o->children())
                if (c->name == "Figure") bodies.emplace_back(o->name, c->transform().position());
    for (size_t i = 0; i < bodies.size(); ++i)
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            Vec3 d = bodies[i].second - bodies[j].second;
            if (glm::length(Vec2(d.x, d.z)) < 0.75f) return bodies[i].first + " and " + bodies[j].first;
        }
    return {};
}

// Plays one cut-scene from the bike's entry into the active target to its end, checking every visible frame.
void watchCutScene(Gameplay& g, int level, int task, Vec3 entry, Tally& tally) {
    GameObject* bike = g.bike();
    bike->transform().setPosition(entry);
    if (task % 2 == 0) checkWaiting(g, level, task, tally);
    g.reachActive(level);
    ++tally.cutScenes;
    GameObject* camera = g.object("CutSceneCamera");
    const std::string where = "mission " + std::to_string(level) + " task " + std::to_string(task);
    bool faulted = false;
    for (int frame = 0; frame < 7 * 60 && g.active("CutSceneCamera"); ++frame) {
        g.engine.runFrames(1);
        if (!g.active("CutSceneCamera") || !g.active("FadeImage") || g.overlay().color.a >= 0.999f) continue;
        ++tally.visibleFrames;
        Vec3 c = camera->transform().position();
        Vec3 b = bike->transform().position() + Vec3(0, 0.8f, 0);
        std::string fault;
        if (std::string s = bodiesInsideEachOther(g, level); !s.empty())
            fault = s + " stand inside each other";
        else if (std::string s = ride::solidNear(c, 0.3f, true); !s.empty())
            fault = "camera in a " + s;
        else if (std::string s = ride::solidOnLine(c, b, 0.02f, true); !s.empty())
            fault = "a " + s + " hides the bike";
        else if (!inView(*camera, b))
            fault = "the bike is out of view";
        if (!fault.empty() && !faulted) {
            faulted = true;
            char at[96];
            std::snprintf(at, sizeof at, " at frame %d, camera (%.1f, %.1f, %.1f)", frame, c.x, c.y, c.z);
            tally.faults.push_back(where + ": " + fault + at);
        }
    }
    EXPECT_FALSE(g.active("CutSceneCamera")) << where << ": the cut-scene did not end";
}

// Rides mission `level` stop by stop; the bike comes into a target at its centre, or at `firstEntry` (a point
// relative to the stop) for a row that shows the camera before it places the bike.
void playMission(int level, bool freshLaunch, Vec2 firstEntry, Tally& tally) {
    Gameplay g(level, freshLaunch);
    g.start();
    g.dismissBriefing();
    const auto& tasks = g.script(level).data().tasks;
    for (int k = 0; k < int(tasks.size()); ++k) {
        GameObject* target = g.activeTarget(level);
        ASSERT_NE(target, nullptr);
        Vec3 entry = target->transform().position();
        if (!tasks[k].camera) entry += Vec3(firstEntry.x, 0, firstEntry.y);
        watchCutScene(g, level, k, entry, tally);
    }
    g.runSeconds(6);  // the completion
}

void report(const char* what, const Tally& t) {
    std::printf("%s: %d cut-scenes, %ld visible frames, %zu faults\n", what, t.cutScenes, t.visibleFrames,
                t.faults.size());
    for (const std::string& f : t.faults) ADD_FAILURE() << what << ": " << f;
}

// The city clears the orbits listed beside the mission stops: every row of every script flies one of them.
TEST(CutSceneView, EveryTaskRowFliesAnOrbitTheCityKeepsClear) {
    Gameplay g(1);
    g.start();
    const auto& orbits = scenes::city::cutSceneOrbits();
    for (int level = 1; level <= 15; ++level)
        for (const TaskRow& row : g.script(level).data().tasks) {
            Vec3 b = row.bike.position;
            Vec3 c = row.camera ? row.camera->position : g.object("CutSceneCamera")->transform().position();
            bool listed = false;
            for (const auto& o : orbits)
                listed = listed || (std::abs(o.x - b.x) < 0.01f && std::abs(o.z - b.z) < 0.01f &&
                                    glm::length(Vec3(o.cameraX, o.cameraY, o.cameraZ) - c) < 0.01f &&
                                    (row.camera || o.centreSlack > 0));
            EXPECT_TRUE(listed) << "mission " << level << ": the orbit round (" << b.x << ", " << b.z
                                << ") from (" << c.x << ", " << c.y << ", " << c.z << ") is not kept clear";
        }
}

TEST(CutSceneView, AllSixtyOneInCampaignOrder) {
    Tally tally;
    missiontest::resetProcessState();
    for (int level = 1; level <= 15; ++level) playMission(level, false, {0, 3.f}, tally);
    EXPECT_EQ(tally.cutScenes, 61);
    report("campaign order", tally);
}

TEST(CutSceneView, AllSixtyOneFromFreshLaunches) {
    Tally tally;
    for (int level = 1; level <= 15; ++level) playMission(level, true, {0, -3.f}, tally);
    EXPECT_EQ(tally.cutScenes, 61);
    report("fresh launches", tally);
}

// Mission 1's pick-up circles wherever the bike came into the stop: from up or down the street or the side.
TEST(CutSceneView, TheFirstPickUpFromEveryWayIn) {
    Tally tally;
    for (Vec2 entry :
         {Vec2(0, 3), Vec2(0, -3), Vec2(2.6f, 0), Vec2(-2.6f, 0), Vec2(2.4f, 2.2f), Vec2(-2.4f, -2.2f)})
        for (bool fresh : {true, false}) {
            if (!fresh) CutCamera::Direction = -CutCamera::Direction;
            playMission(1, fresh, entry, tally);
        }
    report("mission 1's pick-up", tally);
}

}  // namespace
