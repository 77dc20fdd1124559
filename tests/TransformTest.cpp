// Poses and the conventions the game's data relies on: a positive yaw turns +Z towards +X, orbiting keeps the
// distance and height, world and local poses agree through a parent.
#include <gtest/gtest.h>

#include "platform/Engine.h"

using namespace platform;

namespace {
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformTest, YawAndOrbitTurnFromPlusZTowardsPlusX) {
    Engine engine;
    Scene scene(0, "t");
    GameObject* o = scene.createObject("O");
    struct Case {
        float yaw;
        Vec3 forward;
    };
    for (Case c : {Case{0, {0, 0, 1}}, Case{90, {1, 0, 0}}, Case{180, {0, 0, -1}}, Case{-90, {-1, 0, 0}}}) {
        o->transform().setPositionAndRotation({180, 9214.709f, -217}, yawDegrees(c.yaw));
        expectNear(o->transform().forward(), c.forward);
        EXPECT_NEAR(o->transform().eulerAngles().y, std::fmod(c.yaw + 360.f, 360.f), 1e-3f);
    }

    o->transform().setPositionAndRotation({10, 5, 0}, yawDegrees(0));
    o->transform().rotateAround({10, 0, -10}, {0, 1, 0}, 90);  // from +Z of the centre towards +X
    expectNear(o->transform().position(), {20, 5, -10});
    o->transform().lookAt({10, 5, -10});
    expectNear(o->transform().forward(), {-1, 0, 0});
}

TEST(TransformTest, ChildWorldPoseFollowsItsParentAndSettingItWorksBackThroughTheParent) {
    Engine engine;
    Scene scene(0, "t");
    GameObject* bike = scene.createObject("Bike");
    GameObject* seat = scene.createObject("Seat", bike);
    seat->transform().localPosition = {0, 1, -0.5f};
    bike->transform().setPositionAndRotation({100, 9214.5f, 50}, yawDegrees(90));
    expectNear(seat->transform().position(), {99.5f, 9215.5f, 50});
    seat->transform().setPosition({101, 9215.5f, 50});
    expectNear(seat->transform().localPosition, {0, 1, 1});
}
