#include "mission/levels/Level9.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 180,
    .par = 40,
    .parLegs = {38},
    .start = {{-131.86f, 9214.521f, 138.71f}, 0},
    .groupSize = 2,
    .hold = kMultiPassengerHold,
    .tasks = {
        {true, {{-270, 9214.521f, 310.58f}, 90}, Pose{{-270, 9218, 303}, 90}, false, 0,
         {},
         {}},
        {false, {{-117.17f, 9214.521f, 206.7f}, 180}, Pose{{-121.04f, 9218, 211.5f}, 270}, true, 0,
         {{0, {{-116.45f, 9214.683f, 207.7f}, 90}}, {1, {{-117, 9214.683f, 207.7f}, 90}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level9::Level9() : MultiPassengerMission(kMission) {}
