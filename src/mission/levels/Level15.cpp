/*
 * Supplies the table for mission 15, the longest of these lists, and leaves its running to
 * MultiPassengerMission. Ten rows form five pairs with first slots 0, 2, 4, 6 and 8, each pair
 * having its own entry in parLegs. The last drop-off differs from the four before it: its row is
 * kinematic, so kinematic does not by itself mark a pick-up. The third pick-up places only slot 4,
 * and slot 5 gets its first pose at the drop-off. The legs add up to 329, which par rounds up to
 * 330.
 */
#include "mission/levels/Level15.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 600,
    .par = 330,
    .parLegs = {65, 71, 52, 66, 75},
    .start = {{-270, 9214.521f, 309.58f}, 90},
    .groupSize = 2,
    .hold = kMultiPassengerHold,
    .tasks = {
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, false, 0,
         {},
         {}},
        {false, {{100.8873f, 9214.521f, 181.4969f}, 90}, Pose{{108.79f, 9218, 181.34f}, 270}, true, 0,
         {{0, {{100.8873f, 9214.595f, 182}, 0}}, {1, {{99, 9214.595f, 182}, 0}}},
         {}},
        {true, {{-270, 9214.521f, 310.58f}, 90}, Pose{{-270, 9218, 303}, 90}, false, 2,
         {},
         {}},
        {false, {{258.04f, 9214.52f, 136.91f}, 90}, Pose{{267.72f, 9218, 139.06f}, 240}, false, 2,
         {{2, {{257.8f, 9214.602f, 136.14f}, 180}}, {3, {{257, 9214.602f, 136.14f}, 180}}},
         {}},
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, true, 4,
         {{4, {{299.5897f, 9214.683f, 56.21149f}, 180}}},
         {}},
        {false, {{-117.17f, 9214.521f, 206.7f}, 180}, Pose{{-121.04f, 9218, 211.5f}, 270}, true, 4,
         {{4, {{-116.45f, 9214.683f, 207.7f}, 90}}, {5, {{-117, 9214.683f, 207.7f}, 90}}},
         {}},
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, true, 6,
         {{6, {{301.3f, 9214.683f, 56.21f}, 180}}, {7, {{301.9f, 9214.683f, 56.21f}, 180}}},
         {}},
        {false, {{-117.17f, 9214.521f, 206.7f}, 180}, Pose{{-121.04f, 9218, 211.5f}, 270}, true, 6,
         {{6, {{-116.45f, 9214.683f, 207}, 90}}, {7, {{-117, 9214.683f, 207.7f}, 90}}},
         {}},
        {true, {{137.469f, 9214.709f, -332.05f}, 90}, Pose{{125, 9218, -329.56f}, 90}, true, 8,
         {},
         {}},
        {true, {{-242.38f, 9214.51f, -114.2f}, 0}, Pose{{-236.2f, 9218, -116.83f}, 270}, false, 8,
         {{8, {{-241, 9214.51f, -113.7f}, 90}}, {9, {{-241, 9214.51f, -114.2f}, 90}}},
         {}},
    },
};
// clang-format on

}  // namespace

// The table's named fields have to stay in the order MissionData declares them, or it does not
// compile.
Level15::Level15() : MultiPassengerMission(kMission) {}

platform::Sequence Level15::ThankSound(int passNo) {
    // Indexes Anim directly, so the caller's numbering has to match the order of its elements.
    return thankSound(Anim.at(passNo));
}
