// The chase camera's spring arm on the real city: it shortens before a wall and eases back out, and an arm
// swept across a lamp post passes it without a jump while the camera keeps out of the post.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "support/CityRide.h"

using namespace platform;
namespace city = scenes::city;

namespace {

struct Scene1 {
    Engine engine;
    ride::RideState state;
    scenes::gameplay::ChaseCamera* camera = nullptr;
    explicit Scene1(city::BikePose start) {
        engine.setBuildList({[&](Scene& s) {
            ride::buildRide(s, state, start, {}, false);
            camera = ride::addChaseCamera(s, state.bike);
        }});
        engine.loadFirstScene(0);
        state.bike->getComponent<RigidBody>()->setKinematic(true);  // placed by hand, frame by frame
    }
    Vec3 cameraAt() const { return camera->transform().position(); }
    void place(Vec3 at, float yaw) {
        state.bike->transform().setPositionAndRotation(at, yawDegrees(yaw));
        engine.runFrames(1);
    }
};

// A lamp post on the outer side of the west street: only the empty strip by the wall lies beyond it.
const city::Box& westLampPost() {
    const city::Box* best = nullptr;
    for (const city::Box& b : city::layout().props)
        if (b.size.x < 0.3f && b.size.y > 4 && b.center.x < -350 && std::abs(b.center.z) < 120 &&
            (!best || std::abs(b.center.z) < std::abs(best->center.z)))
            best = &b;
    return *best;
}

// The bike turns on the spot at 60 degrees a second beside a lamp post, `offset` metres from it: the arm
// behind it swings through the post. Returns the largest step the camera made in one frame.
struct Sweep {
    float worstStep = 0, closest = 1e9f, shortest = 1e9f;
    std::string fault;
};
Sweep sweepPastPost(float offset) {
    const city::Box& post = westLampPost();
    Vec3 bikeAt(post.center.x + offset, city::kStreetHeight, post.center.z);
    Scene1 s({bikeAt.x, bikeAt.y, bikeAt.z, 30});
    for (int i = 0; i < 60; ++i) s.place(bikeAt, 30);
    Sweep out;
    Vec3 last = s.cameraAt();
    for (float yaw = 30; yaw <= 150; yaw += 1) {
        s.place(bikeAt, yaw);
        Vec3 p = s.cameraAt();
        out.worstStep = std::max(out.worstStep, glm::length(p - last));
        last = p;
        Vec3 d = glm::max(glm::abs(p - post.center) - post.size * 0.5f, Vec3(0));
        out.closest = std::min(out.closest, glm::length(d));
        out.shortest = std::min(out.shortest, s.camera->armLength() / s.camera->freeLength());
        if (out.fault.empty() && !ride::solidNear(p, 0.3f).empty())
            out.fault = ride::solidNear(p, 0.3f) + " at yaw " + std::to_string(yaw);
    }
    return out;
}

TEST(ChaseCameraTest, ALampPostBetweenBikeAndCameraNeitherShortensTheArmNorMakesItJump) {
    ASSERT_LT(westLampPost().center.x, -350.f);
    Sweep near = sweepPastPost(3);
    EXPECT_EQ(near.fault, "");
    EXPECT_GT(near.shortest, 0.95f) << "a post does not shorten the arm";
    EXPECT_LT(near.worstStep, 0.25f) << "the camera jumped as the arm met the post";

    // The camera itself swings through the post: it goes round it, never inside, with at most one hop across.
    Sweep through = sweepPastPost(6.3f);
    EXPECT_EQ(through.fault, "");
    EXPECT_GT(through.closest, 0.3f);
    EXPECT_LT(through.closest, 0.6f) << "the camera did pass the post";
    EXPECT_LT(through.worstStep, 1.3f);
    std::printf("camera swinging through a lamp post: largest step %.2f m\n", through.worstStep);
}

TEST(ChaseCameraTest, PullsInBeforeABuildingAndEasesBackOut) {
    // Backed up to the first building north of the long street, facing away from it.
    const city::Box* wall = ride::firstBuildingNorthOfTheLongStreet();
    ASSERT_NE(wall, nullptr);
    float face = wall->center.z - wall->size.z * 0.5f;
    Vec3 at(wall->center.x, city::kStreetHeight, face - 1.5f);
    Scene1 s({at.x, at.y, at.z, 180});
    for (int i = 0; i < 60; ++i) s.place(at, 180);
    EXPECT_LT(s.camera->armLength(), 2.f);
    EXPECT_LT(s.cameraAt().z, face - 0.3f) << "in front of the facade, not inside";
    // Riding away, the arm grows back smoothly to its full length.
    float lastArm = s.camera->armLength(), worstGrowth = 0;
    for (int i = 0; i < 180; ++i) {
        at.z -= 0.1f;
        s.place(at, 180);
        worstGrowth = std::max(worstGrowth, s.camera->armLength() - lastArm);
        lastArm = s.camera->armLength();
        EXPECT_EQ(ride::solidNear(s.cameraAt(), 0.3f), "") << "frame " << i;
    }
    EXPECT_NEAR(s.camera->armLength(), s.camera->freeLength(), 0.1f);
    EXPECT_LT(worstGrowth, 0.3f) << "eases out, no jump";
}

}  // namespace
