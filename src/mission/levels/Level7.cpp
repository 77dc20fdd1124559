#include "mission/levels/Level7.h"

#include <string>

#include "frontend/LevelSelection.h"
#include "platform/Log.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 180,
    .par = 55,
    .parLegs = {54},
    .start = {{137.469f, 9214.709f, -332.05f}, 90},
    .groupSize = 2,
    .hold = kMultiPassengerHold,
    .tasks = {
        {true, {{299.94f, 9214.521f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, false, 0,
         {},
         {}},
        {false, {{100.8873f, 9214.521f, 181.4969f}, 90}, Pose{{108.79f, 9218, 181.34f}, 270}, true, 0,
         {{0, {{100.8873f, 9214.595f, 182}, 0}}, {1, {{99, 9214.595f, 182}, 0}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level7::Level7() : MultiPassengerMission(kMission) {}

void Level7::unlockNext() {
    const int stored = readOpenLevels();
    platform::log::info("Selected Level =====" + std::to_string(LevelSelection::SelectedLevel));
    platform::log::info("Opened Levels" + std::to_string(stored));
    if (applyUnlockRule(stored)) platform::log::info(std::to_string(readOpenLevels()));
}
