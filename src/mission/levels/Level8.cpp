#include "mission/levels/Level8.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 300,
    .par = 60,
    .parLegs = {59},
    .start = {{100.8873f, 9214.521f, 179.9969f}, 90},
    .groupSize = 2,
    .hold = kMultiPassengerHold,
    .tasks = {
        {true, {{31.27f, 9214.521f, 363.71f}, 90}, Pose{{22.75f, 9218, 368.23f}, 90}, false, 0,
         {},
         {{0, {0.45f, 0, 0}}}},
        {false, {{137.469f, 9214.709f, -332.05f}, 90}, Pose{{125, 9218, -329.56f}, 90}, true, 0,
         {{0, {{136.53f, 9214.683f, -333.52f}, 180}}, {1, {{135.8f, 9214.683f, -333.52f}, 180}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level8::Level8() : MultiPassengerMission(kMission) {}
