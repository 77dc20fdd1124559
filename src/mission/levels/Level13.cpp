/*
 * Supplies the table for mission 13 and leaves the running of its tasks to MultiPassengerMission.
 * Three pick-up and drop-off pairs use first slots 0, 3 and 6, so the nine slots 0 to 8 are each
 * carried once. Every drop-off row places all three figures of its group, while among the pick-ups
 * only the last does. The second and third pick-ups also shift the middle rider sideways, slot 4
 * by -0.3 and slot 7 by 0.3. The legs of 32, 70 and 70 add up to 172, which par rounds up to 175.
 */
#include "mission/levels/Level13.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 420,
    .par = 175,
    .parLegs = {32, 70, 70},
    .start = {{258.04f, 9214.52f, 137.91f}, 90},
    .groupSize = 3,
    .hold = kMultiPassengerHold,
    .tasks = {
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, false, 0,
         {},
         {}},
        {false, {{258.04f, 9214.52f, 136.91f}, 90}, Pose{{267.72f, 9218, 139.06f}, 240}, false, 0,
         {{0, {{258.3f, 9214.602f, 136.14f}, 180}},
          {1, {{257.8f, 9214.602f, 136.14f}, 180}},
          {2, {{257.2f, 9214.602f, 136.14f}, 180}}},
         {}},
        {true, {{137.469f, 9214.709f, -332.05f}, 90}, Pose{{125, 9218, -329.56f}, 90}, true, 3,
         {},
         {{4, {-0.3f, 0, 0}}}},
        {false, {{-242.38f, 9214.51f, -114.2f}, 0}, Pose{{-236.2f, 9218, -116.83f}, 270}, false, 3,
         {{3, {{-241, 9214.51f, -113.7f}, 90}},
          {4, {{-241, 9214.51f, -114.2f}, 90}},
          {5, {{-241, 9214.51f, -114.8f}, 90}}},
         {}},
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, false, 6,
         {{6, {{301.3f, 9214.683f, 56.21f}, 180}},
          {7, {{301.9f, 9214.683f, 56.21f}, 180}},
          {8, {{300.6057f, 9214.683f, 56.21f}, 180}}},
         {{7, {0.3f, 0, 0}}}},
        {false, {{-117.17f, 9214.521f, 206.7f}, 180}, Pose{{-121.04f, 9218, 211.5f}, 270}, true, 6,
         {{6, {{-116.45f, 9214.683f, 207.7f}, 90}},
          {7, {{-117, 9214.683f, 207.7f}, 90}},
          {8, {{-117, 9214.683f, 207}, 90}}},
         {}},
    },
};
// clang-format on

}  // namespace

// Fields the table leaves out, such as unlock and fadeShowsBanner, take the defaults MissionData
// gives them.
Level13::Level13() : MultiPassengerMission(kMission) {}

platform::Sequence Level13::ThankSound(int passNo) {
    // passNo is used without an offset, so 0 means the first element of Anim.
    return thankSound(Anim.at(passNo));
}
