// Two engines in one process, each running the gameplay scene: the bike, physics world, road network and
// minimap items each engine's parts find are its own, and neither sees the other's.
#include <gtest/gtest.h>

#include "frontend/LevelSelection.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ai/Autopilot.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/Scenes.h"

using namespace platform;

namespace {

struct Side {
    Engine engine;
    GameObject* bike = nullptr;

    // Runs `f` with this engine running, as its own components run.
    template <class F>
    auto inside(F&& f) {
        Engine::Running running(engine);
        return f();
    }
    Side() {
        engine.setBuildList(scenes::buildList(), scenes::sceneNames());
        engine.loadFirstScene(scenes::kGameplay);
        engine.runFrames(1);
        Engine::Running running(engine);
        bike = find("MotorBike");
    }
    Scene* scene() const { return engine.activeScene(); }
};

}  // namespace

TEST(TwoEngines, EachGameplaySceneSeesOnlyItsOwnBikePhysicsAndMinimap) {
    log::setConsole(false);
    scenes::resetProcessState();
    LevelSelection::SelectedLevel = 1;
    Side a;
    Side b;
    ASSERT_NE(a.bike, nullptr);
    ASSERT_NE(b.bike, nullptr);
    const Vec3 aStart = a.bike->transform().position(), bStart = b.bike->transform().position();

    // Only b's rider sets off: its briefing goes and the autopilot takes over; a's briefing stays open.
    b.inside([] {
        Time::setTimeScale(1);
        find("DestPanel")->setActive(false);
        find("MotorBike")->getComponent<Autopilot>()->engaged = true;
        return 0;
    });
    for (int i = 0; i < 300; ++i) {
        a.engine.frame(1.0 / 60);
        b.engine.frame(1.0 / 60);
    }
    EXPECT_LT(glm::length(a.bike->transform().position() - aStart), 0.1f);
    EXPECT_GT(glm::length(b.bike->transform().position() - bStart), 5.f);

    for (Side* side : {&a, &b}) {
        Side* other = side == &a ? &b : &a;
        side->inside([&] {
            EXPECT_EQ(find("MotorBike"), side->bike);
            EXPECT_EQ(MotorbikeController::current(), side->bike->getComponent<MotorbikeController>());
            PhysicsWorld* world = PhysicsWorld::current();
            EXPECT_TRUE(world && &world->gameObject().scene() == side->scene());
            if (world) {
                EXPECT_NE(world->bulletBody(*side->bike), nullptr);
                EXPECT_EQ(world->bulletBody(*other->bike), nullptr);
            }
            RoadNetwork* roads = RoadNetwork::current();
            EXPECT_TRUE(roads && &roads->gameObject().scene() == side->scene());
            EXPECT_FALSE(Minimap::items().empty());
            for (MapItem* item : Minimap::items()) EXPECT_EQ(&item->gameObject().scene(), side->scene());
            Vec3 p = side->bike->transform().position();
            Minimap::BikePose pose = Minimap::bikePose();
            EXPECT_TRUE(pose.known);
            EXPECT_NEAR(pose.position.x, p.x, 0.5f);
            EXPECT_NEAR(pose.position.y, p.z, 0.5f);
            return 0;
        });
    }
}
