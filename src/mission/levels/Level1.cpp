#include "mission/levels/Level1.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 180,
    .par = 35,
    .parLegs = {34},
    .start = {{180, 9214.709f, -217}, 0},
    .groupSize = 1,
    .hold = {true, true, false, false, false},
    .unlock = UnlockRule::FirstCompletion,
    .tasks = {
        {true, {{54.926f, 9214.52f, -199.273f}, 180}, std::nullopt, false, 0,
         {},
         {}},
        {true, {{137.469f, 9214.709f, -332.05f}, 90}, Pose{{125, 9218, -329.56f}, 90}, true, 0,
         {{0, {{136.53f, 9214.683f, -333.52f}, 180}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level1::Level1() : SinglePassengerMission(kMission) {}

// The pick-up shows the cut-scene camera before the motorbike moves, so the orbit centres on where the bike
// entered the trigger.
void Level1::runTask(int task, const TaskRow& row) {
    if (task != 0) return MissionScript::runTask(task, row);
    showCutScene(row);
    setBikeKinematic(true);
    place(MotorBike, row.bike);
}

platform::Sequence Level1::ThankSound() {
    return thankSound(Boy1);
}
