// The physics world: fixed steps of scaled time, bodies resting on static geometry near y = 9214, kinematic
// switches, inactive objects out of the world, and trigger entries reported once per entry after the step.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

constexpr float kStreet = 9214.5f;

// Counts entries and remembers who came in.
struct EntryLog : Component {
    int entries = 0;
    std::vector<std::string> tags;
    std::function<void(Collider&)> then;
    void onTriggerEnter(Collider& other) override {
        ++entries;
        tags.push_back(other.tag());
        if (then) then(other);
    }
};

struct World {
    Engine engine;
    GameObject* ground = nullptr;
    PhysicsWorld* physics = nullptr;
    std::function<void(Scene&)> extra;

    void load() {
        engine.setBuildList({[this](Scene& s) {
            GameObject* w = s.createObject("PhysicsWorld");
            physics = w->addComponent<PhysicsWorld>();
            physics->origin = {0, kStreet, 0};
            ground = s.createObject("Ground");
            ground->transform().localPosition = {0, kStreet - 1, 0};
            auto* c = ground->addComponent<Collider>();
            c->size = {200, 2, 200};
            if (extra) extra(s);
        }});
        engine.loadFirstScene(0);
    }
};

GameObject* box(Scene& s, const std::string& name, Vec3 at, bool body, Vec3 size = {1, 1, 1}) {
    GameObject* o = s.createObject(name);
    o->transform().localPosition = at;
    o->addComponent<Collider>()->size = size;
    if (body) o->addComponent<RigidBody>();
    return o;
}

GameObject* trigger(Scene& s, const std::string& name, Vec3 at, Vec3 size) {
    GameObject* o = s.createObject(name);
    o->transform().localPosition = at;
    auto* c = o->addComponent<Collider>();
    c->isTrigger = true;
    c->size = size;
    o->addComponent<EntryLog>();
    return o;
}

TEST(PhysicsWorld, StepsFixedSixtiethsOfScaledTimeWithClampedCatchUp) {
    struct Case {
        double timeScale;
        std::vector<double> frames;  // real seconds of each frame
        long steps;
    };
    const Case cases[] = {
        {1, {1.0 / 60}, 1},
        {1, {1.0 / 120, 1.0 / 120}, 1},  // two half frames make one step
        {1, {1.0 / 120}, 0},
        {1, {0.1}, 6},
        {2, {1.0 / 60}, 2},
        {0.5, {1.0 / 60, 1.0 / 60, 1.0 / 60}, 1},
        {0, {1.0 / 60, 1.0 / 60, 0.2}, 0},  // frozen: nothing moves
        {1, {0.25}, 15},
        {4, {0.25}, 15},  // a second of scaled time in one frame is clamped to a quarter
    };
    for (const Case& c : cases) {
        World w;
        w.load();
        w.engine.time().timeScale = c.timeScale;
        for (double f : c.frames) w.engine.frame(f);
        EXPECT_EQ(w.physics->stepCount(), c.steps)
            << "scale " << c.timeScale << ", " << c.frames.size() << " frames";
    }
}

TEST(PhysicsWorld, ABoxFallsAndRestsOnTheStreetAtFullPrecision) {
    World w;
    GameObject* crate = nullptr;
    w.extra = [&](Scene& s) { crate = box(s, "Crate", {10, kStreet + 3, -20}, true); };
    w.load();
    w.engine.runFor(3);
    Vec3 p = crate->transform().position();
    EXPECT_NEAR(p.y, kStreet + 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 10, 0.01f);
    EXPECT_NEAR(p.z, -20, 0.01f);
    EXPECT_NEAR(crate->getComponent<RigidBody>()->velocity.y, 0, 0.05f);
}

TEST(PhysicsWorld, KinematicBodiesStayWhereGameCodePutsThemAndFallWhenReleased) {
    World w;
    GameObject* crate = nullptr;
    w.extra = [&](Scene& s) { crate = box(s, "Crate", {0, kStreet + 5, 0}, true); };
    w.load();
    auto* body = crate->getComponent<RigidBody>();
    w.engine.runFor(0.3);
    float fell = kStreet + 5 - crate->transform().position().y;
    EXPECT_GT(fell, 0.2f);

    body->setKinematic(true);
    crate->transform().setPosition({3, kStreet + 6, 0});
    w.engine.runFor(1);
    EXPECT_NEAR(crate->transform().position().y, kStreet + 6, 1e-3f);
    EXPECT_EQ(body->velocity, Vec3(0));

    body->setKinematic(false);  // released mid-air: it falls from where it was put, not from where it was
    w.engine.runFor(2);
    Vec3 p = crate->transform().position();
    EXPECT_NEAR(p.x, 3, 0.01f);
    EXPECT_NEAR(p.y, kStreet + 0.5f, 0.02f);
}

TEST(PhysicsWorld, InactiveObjectsLeaveTheWorldAndComeBackWhereTheyAreNow) {
    World w;
    GameObject* crate = nullptr;
    GameObject* gate = nullptr;
    w.extra = [&](Scene& s) {
        crate = box(s, "Crate", {0, kStreet + 0.5f, 0}, true);
        gate = trigger(s, "Gate", {0, kStreet + 1, 10}, {4, 2, 1});
    };
    w.load();
    w.engine.runFrames(2);
    int all = w.physics->bodiesInWorld();
    EXPECT_EQ(all, 3);

    crate->setActive(false);
    crate->transform().setPosition({0, kStreet + 0.5f, 10});  // inside the gate while out of the world
    w.engine.runFor(0.5);
    EXPECT_EQ(w.physics->bodiesInWorld(), all - 1);
    EXPECT_EQ(gate->getComponent<EntryLog>()->entries, 0);
    EXPECT_NEAR(crate->transform().position().z, 10, 1e-4f);

    crate->setActive(true);
    w.engine.runFrames(2);
    EXPECT_EQ(w.physics->bodiesInWorld(), all);
    EXPECT_EQ(gate->getComponent<EntryLog>()->entries, 1);  // it appeared inside: that is an entry

    gate->setActive(false);
    w.engine.runFrames(2);
    gate->setActive(true);  // the pair left with the trigger and comes back as a new entry
    w.engine.runFrames(2);
    EXPECT_EQ(gate->getComponent<EntryLog>()->entries, 2);
}

TEST(PhysicsWorld, TriggersReportOncePerEntryWithTheEnteringCollidersTag) {
    World w;
    GameObject* rider = nullptr;
    GameObject* gate = nullptr;
    w.extra = [&](Scene& s) {
        rider = s.createObject("Rider");
        rider->tag = "Player";
        rider->transform().localPosition = {0, kStreet + 0.6f, -10};
        // Two boxes: Bullet reports several contacts, the game hears of one entry.
        auto* a = rider->addComponent<Collider>();
        a->size = {0.6f, 1, 1};
        a->center = {0, 0, 0.6f};
        auto* b = rider->addComponent<Collider>();
        b->size = {0.6f, 1, 1};
        b->center = {0, 0, -0.6f};
        rider->addComponent<RigidBody>()->setKinematic(true);
        gate = trigger(s, "Gate", {0, kStreet + 1, 0}, {4, 2, 4});
        box(s, "Wall", {0, kStreet + 1, 30}, false, {4, 2, 1});  // static things never enter triggers
    };
    w.load();
    auto* log = gate->getComponent<EntryLog>();
    auto moveTo = [&](float z, int frames) {
        rider->transform().setPosition({0, kStreet + 0.6f, z});
        w.engine.runFrames(frames);
    };
    for (float z = -10; z <= 10; z += 0.25f) moveTo(z, 1);  // drive through slowly
    EXPECT_EQ(log->entries, 1);
    ASSERT_EQ(log->tags.size(), 1u);
    EXPECT_EQ(log->tags[0], "Player");
    moveTo(0, 5);   // back in
    moveTo(0, 30);  // and staying
    EXPECT_EQ(log->entries, 2);
    moveTo(20, 1);
    moveTo(0.5f, 1);
    EXPECT_EQ(log->entries, 3);
}

TEST(PhysicsWorld, ABodyOnATriggersEdgeIsOneVisitUntilItClearlyLeaves) {
    World w;
    GameObject* crate = nullptr;
    GameObject* gate = nullptr;
    w.extra = [&](Scene& s) {
        crate =
            box(s, "Crate", {0, kStreet + 1, -2.5f}, true);  // its far face exactly on the gate's near face
        crate->getComponent<RigidBody>()->setKinematic(true);
        gate = trigger(s, "Gate", {0, kStreet + 1, 0}, {4, 2, 4});
    };
    w.load();
    auto* log = gate->getComponent<EntryLog>();
    auto at = [&](float z) {
        crate->transform().setPosition({0, kStreet + 1, z});
        w.engine.runFrames(1);
    };
    // Wobbling a centimetre or two across the edge: one entry.
    for (int i = 0; i < 30; ++i) at(i % 2 ? -2.49f : -2.52f);
    EXPECT_EQ(log->entries, 1);
    // Clear by a hand's width, then back: a second entry.
    at(-2.7f);
    at(-2.49f);
    EXPECT_EQ(log->entries, 2);
}

TEST(PhysicsWorld, TriggerHandlersMayHideTheTriggerAndDestroyTheVisitor) {
    World w;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* gate = nullptr;
    w.extra = [&](Scene& s) {
        a = box(s, "A", {0, kStreet + 0.5f, 0}, true);
        b = box(s, "B", {0.5f, kStreet + 1.6f, 0}, true);
        gate = trigger(s, "Gate", {0, kStreet + 1, 0}, {6, 4, 6});
    };
    w.load();
    auto* log = gate->getComponent<EntryLog>();
    // The first visitor hides the trigger: the second one in the same step is not reported to a hidden
    // trigger.
    log->then = [&](Collider& other) {
        gate->setActive(false);
        destroyImmediate(&other.gameObject());
    };
    w.engine.runFrames(3);
    EXPECT_EQ(log->entries, 1);
    EXPECT_FALSE(gate->activeSelf());
    w.engine.runFrames(3);  // the destroyed body is gone from the world without trouble
    EXPECT_EQ(w.physics->bodiesInWorld(), 2);
}

TEST(PhysicsWorld, ADisabledComponentOnATriggerHearsNoEntry) {
    World w;
    GameObject* crate = nullptr;
    GameObject* gate = nullptr;
    w.extra = [&](Scene& s) {
        crate = box(s, "Crate", {0, kStreet + 1, -10}, true);
        crate->getComponent<RigidBody>()->setKinematic(true);
        gate = trigger(s, "Gate", {0, kStreet + 1, 0}, {4, 2, 4});
        gate->addComponent<EntryLog>()->setEnabled(false);
    };
    w.load();
    auto logs = gate->getComponents<EntryLog>();
    ASSERT_EQ(logs.size(), 2u);
    auto visit = [&] {
        crate->transform().setPosition({0, kStreet + 1, 0});
        w.engine.runFrames(2);
        crate->transform().setPosition({0, kStreet + 1, -10});
        w.engine.runFrames(2);
    };
    visit();
    EXPECT_EQ(logs[0]->entries, 1);
    EXPECT_EQ(logs[1]->entries, 0);
    logs[1]->setEnabled(true);
    visit();
    EXPECT_EQ(logs[0]->entries, 2);
    EXPECT_EQ(logs[1]->entries, 1);
}

TEST(PhysicsWorld, FastBodiesStopAtStaticWalls) {
    World w;
    GameObject* crate = nullptr;
    w.extra = [&](Scene& s) {
        crate = box(s, "Crate", {0, kStreet + 0.5f, 0}, true);
        box(s, "Building", {0, kStreet + 5, 20}, false, {20, 10, 10});
    };
    w.load();
    crate->getComponent<RigidBody>()->velocity = {0, 0, 25};
    w.engine.runFor(2);
    EXPECT_LT(crate->transform().position().z, 15.f - 0.49f);
    EXPECT_GT(crate->transform().position().z, 10.f);
}

TEST(PhysicsWorld, RaycastsSeeSolidsNotTriggers) {
    World w;
    w.extra = [&](Scene& s) {
        trigger(s, "Gate", {0, kStreet + 1, 5}, {4, 2, 1});
        box(s, "Wall", {0, kStreet + 1, 10}, false, {4, 2, 1});
    };
    w.load();
    w.engine.runFrames(1);
    auto hit = w.physics->raycast({0, kStreet + 1, 0}, {0, kStreet + 1, 30});
    ASSERT_TRUE(hit.hit);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.05f);
    ASSERT_NE(hit.object, nullptr);
    EXPECT_EQ(hit.object->name, "Wall");
}

// One static object of several boxes (as the city merges them): a wall, a thin post in front of it, a
// moving body and a trigger beside the line.
TEST(PhysicsWorld, SphereCastsStopShortOfStaticSolidsAndMayPassThinPosts) {
    World w;
    w.extra = [&](Scene& s) {
        GameObject* solid = s.createObject("Solid");
        solid->transform().localPosition = {0, kStreet, 0};
        auto add = [&](Vec3 c, Vec3 size) {
            auto* col = solid->addComponent<Collider>();
            col->center = c;
            col->size = size;
        };
        add({0, 1, 10}, {6, 2, 1});         // wall face at z = 9.5
        add({0, 1, 5}, {0.25f, 2, 0.25f});  // post
        trigger(s, "Gate", {0, kStreet + 1, 2}, {4, 2, 1});
        box(s, "Crate", {0, kStreet + 1, 3}, true);
    };
    w.load();
    w.engine.runFrames(1);
    const Vec3 from{0, kStreet + 1, 0}, to{0, kStreet + 1, 30};
    struct Case {
        float radius, skipThin, wantZ;
    };
    for (Case c : {Case{0.5f, 0, 5 - 0.125f - 0.5f}, Case{0.5f, 0.5f, 9.5f - 0.5f},
                   Case{0.2f, 0.2f, 5 - 0.125f - 0.2f}}) {
        auto hit = w.physics->sphereCast(from, to, c.radius, c.skipThin);
        ASSERT_TRUE(hit.hit) << c.radius << " " << c.skipThin;
        EXPECT_NEAR(hit.point.z, c.wantZ, 0.05f)
            << c.radius << " " << c.skipThin << ": bodies and triggers ignored";
        EXPECT_NEAR(hit.distance, hit.point.z, 0.05f);
        EXPECT_EQ(hit.object->name, "Solid");
    }
    EXPECT_FALSE(w.physics->sphereCast(from, {0, kStreet + 1, -30}, 0.5f).hit);

    // Push-out: a sphere overlapping the post leaves it sideways, one in the open stays.
    Vec3 push = w.physics->pushOut({0.3f, kStreet + 1, 5}, 0.5f);
    EXPECT_NEAR(push.x, 0.125f + 0.5f - 0.3f, 0.03f);
    EXPECT_NEAR(push.z, 0, 0.03f);
    EXPECT_EQ(w.physics->pushOut({3, kStreet + 1, 3}, 0.5f), Vec3(0));
}

}  // namespace

TEST(PhysicsWorld, ObjectsBuiltOrDestroyedAtRunTimeJoinAndLeaveTheWorld) {
    World w;
    w.load();
    w.engine.runFrames(2);
    EXPECT_EQ(w.physics->bodiesInWorld(), 1);  // the ground

    // Created while the scene runs, its fields set after the components are added (as builders do).
    Scene& s = *w.engine.activeScene();
    GameObject* crate = box(s, "Crate", {0, kStreet + 3, 0}, true);
    GameObject* gate = trigger(s, "Gate", {0, kStreet + 1, 0}, {4, 2, 4});
    w.engine.runFor(1);
    EXPECT_EQ(w.physics->bodiesInWorld(), 3);
    EXPECT_NEAR(crate->transform().position().y, kStreet + 0.5f, 0.05f);  // it fell and rests on the ground
    EXPECT_EQ(gate->getComponent<EntryLog>()->entries, 1);

    // A body added to a static object makes it fall; a trigger made solid becomes a wall.
    GameObject* ledge = box(s, "Ledge", {10, kStreet + 2, 0}, false);
    w.engine.runFrames(2);
    ledge->addComponent<RigidBody>();
    gate->getComponent<Collider>()->isTrigger = false;
    w.engine.runFor(1);
    EXPECT_NEAR(ledge->transform().position().y, kStreet + 0.5f, 0.05f);
    EXPECT_EQ(w.physics->bodiesInWorld(), 4);
    PhysicsWorld::RayHit hit = w.physics->raycast({1.8f, kStreet + 10, 1.8f}, {1.8f, kStreet - 1, 1.8f});
    EXPECT_EQ(hit.object, gate);  // the gate is solid now
    EXPECT_NEAR(hit.point.y, kStreet + 2, 0.01f);

    destroy(crate);
    destroyImmediate(ledge);
    w.engine.runFrames(2);
    EXPECT_EQ(w.physics->bodiesInWorld(), 2);
    // A new object that may take a freed address starts clean.
    box(s, "Crate2", {0, kStreet + 5, 0}, true);
    w.engine.runFrames(2);
    EXPECT_EQ(w.physics->bodiesInWorld(), 3);
}
