#include "mission/levels/Level2.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 180,
    .par = 35,
    .parLegs = {34},
    .start = {{195.6185f, 9214.521f, 151.9827f}, 0},
    .groupSize = 1,
    .hold = {true, true, true, true, false},
    .tasks = {
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, true, 0,
         {},
         {}},
        {false, {{258.04f, 9214.52f, 136.91f}, 90}, Pose{{267.72f, 9218, 139.06f}, 240}, false, 0,
         {{0, {{257.8f, 9214.602f, 136.14f}, 180}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level2::Level2() : SinglePassengerMission(kMission) {}
