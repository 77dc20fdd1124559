/*
 * Describes mission 12 as one constant table and hands it to MultiPassengerMission, adding a
 * thank-you sound and a log line. The six rows work in pairs, a kinematic pick-up and then a
 * non-kinematic drop-off, and both rows of a pair name the same first slot: 0, 2 and 4, in steps
 * of the group size. Each pair has one entry in parLegs; together they make 174, and par is that
 * sum rounded up to 175.
 */
#include "mission/levels/Level12.h"

#include <string>

#include "platform/Log.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 420,
    .par = 175,
    .parLegs = {65, 57, 52},
    .start = {{258.04f, 9214.52f, 137.91f}, 90},
    .groupSize = 2,
    .hold = kMultiPassengerHold,
    .tasks = {
        {true, {{137.469f, 9214.5f, -332.05f}, 90}, Pose{{125, 9218, -329.56f}, 90}, false, 0,
         {},
         {}},
        {false, {{-242.38f, 9214.51f, -114.2f}, 0}, Pose{{-236.2f, 9218, -116.83f}, 270}, false, 0,
         {{0, {{-242.38f, 9214.51f, -114.2f}, 90}}, {1, {{-242.38f, 9214.51f, -114}, 90}}},
         {}},
        {true, {{-270, 9214.521f, 310.58f}, 90}, Pose{{-270, 9218, 303}, 90}, false, 2,
         {},
         {}},
        {false, {{100.8873f, 9214.521f, 181.4969f}, 90}, Pose{{108.79f, 9218, 181.34f}, 270}, true, 2,
         {{2, {{100.8873f, 9214.595f, 182}, 0}}, {3, {{99, 9214.595f, 181.7f}, 0}}},
         {}},
        {true, {{-270, 9214.521f, 310.58f}, 90}, Pose{{-270, 9218, 303}, 90}, false, 4,
         {{5, {{-269.17f, 9214.683f, 315.6f}, 180}}},
         {}},
        {false, {{-117.17f, 9214.521f, 206.7f}, 180}, Pose{{-121.04f, 9218, 211.5f}, 270}, true, 4,
         {{4, {{-116.45f, 9214.683f, 207.7f}, 90}}, {5, {{-117, 9214.683f, 207.2f}, 90}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level12::Level12() : MultiPassengerMission(kMission) {}

platform::Sequence Level12::ThankSound(int passNo) {
    // The Anim lookup happens at the call itself, since this function is no coroutine;
    // thankSound() supplies the sequence.
    return thankSound(Anim.at(passNo));
}

void Level12::logTask(int task) {
    // Tasks count from 0 but are logged from 1, so the last row, 5, appears as Task 6.
    platform::log::info("Level 12 Task " + std::to_string(task + 1));
}
