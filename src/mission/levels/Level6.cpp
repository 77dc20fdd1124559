#include "mission/levels/Level6.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 420,
    .par = 125,
    .parLegs = {78, 44},
    .start = {{299.94f, 9214.709f, 49.81001f}, 90},
    .groupSize = 1,
    .hold = kMultiPassengerHold,
    .tasks = {
        {true, {{-270, 9214.521f, 310.58f}, 90}, Pose{{-270, 9218, 303}, 90}, false, 0,
         {},
         {}},
        {false, {{258.04f, 9214.52f, 136.91f}, 90}, Pose{{267.72f, 9218, 139.06f}, 240}, false, 0,
         {{0, {{257.8f, 9214.602f, 136.14f}, 180}}},
         {}},
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, false, 1,
         {},
         {}},
        {false, {{100.8873f, 9214.521f, 181.4969f}, 90}, Pose{{108.79f, 9218, 181.34f}, 270}, true, 1,
         {{1, {{100.8873f, 9214.595f, 182}, 0}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level6::Level6() : MultiPassengerMission(kMission) {}
