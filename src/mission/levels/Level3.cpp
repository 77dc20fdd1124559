#include "mission/levels/Level3.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 180,
    .par = 25,
    .parLegs = {22},
    .start = {{100.8873f, 9214.521f, 180.9969f}, 90},
    .groupSize = 1,
    .hold = {true, true, true, true, true},
    .tasks = {
        {true, {{196.1185f, 9214.521f, 151.9827f}, 0}, Pose{{200.9f, 9218, 145.16f}, -30}, true, 0,
         {},
         {}},
        {false, {{100.8873f, 9214.521f, 181.4969f}, 90}, Pose{{108.79f, 9218, 181.34f}, 270}, true, 0,
         {{0, {{100.8873f, 9214.595f, 182}, 0}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level3::Level3() : SinglePassengerMission(kMission) {}

platform::Sequence Level3::ThankSound() {
    return thankSound(Boy1);
}
