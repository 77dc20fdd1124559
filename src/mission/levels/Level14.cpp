/*
 * Supplies the table for mission 14 and logs the end of its task list. Eight rows form four
 * pick-up and drop-off pairs with first slots 0, 3, 3 and 6. The repeated 3 means a slot can't be
 * worked out from the row number: row 4 is in the third pair, and 2 × 3 would give 6 where the
 * table has 3. Slots 3 to 5 are therefore placed by rows 3, 4 and 5, and a change to one of these
 * poses has to fit the rows around it. The legs add up to 247, which par rounds up to 250.
 */
#include "mission/levels/Level14.h"

#include "platform/Log.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 420,
    .par = 250,
    .parLegs = {78, 44, 59, 66},
    .start = {{299.94f, 9214.709f, 49.81001f}, 90},
    .groupSize = 3,
    .hold = kMultiPassengerHold,
    .tasks = {
        {true, {{-270, 9214.521f, 310.58f}, 90}, Pose{{-270, 9218, 303}, 90}, false, 0,
         {},
         {}},
        {false, {{258.04f, 9214.52f, 136.91f}, 90}, Pose{{267.72f, 9218, 139.06f}, 240}, false, 0,
         {{0, {{257.8f, 9214.602f, 136.14f}, 180}},
          {1, {{257, 9214.602f, 136.14f}, 180}},
          {2, {{257, 9214.602f, 136.35f}, 180}}},
         {}},
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, false, 3,
         {},
         {}},
        {false, {{100.8873f, 9214.521f, 181.4969f}, 90}, Pose{{108.79f, 9218, 181.34f}, 270}, true, 3,
         {{3, {{100.8873f, 9214.595f, 182}, 0}},
          {4, {{99, 9214.595f, 182}, 0}},
          {5, {{100, 9214.595f, 182.5f}, 0}}},
         {}},
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, false, 3,
         {{3, {{301.3f, 9214.683f, 56.21f}, 180}},
          {4, {{301.9f, 9214.683f, 56.21f}, 180}},
          {5, {{300.6057f, 9214.683f, 56.21f}, 180}}},
         {{4, {0.3f, 0, 0}}}},
        {false, {{-117.17f, 9214.521f, 206.7f}, 180}, Pose{{-121.04f, 9218, 211.5f}, 270}, true, 3,
         {{3, {{-116.45f, 9214.683f, 207.7f}, 90}},
          {4, {{-117, 9214.683f, 207.7f}, 90}},
          {5, {{-117, 9214.683f, 207}, 90}}},
         {}},
        {true, {{299.94f, 9214.709f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, true, 6,
         {{6, {{301.3f, 9214.683f, 56.21f}, 180}},
          {7, {{301.9f, 9214.683f, 56.21f}, 180}},
          {8, {{300.6057f, 9214.683f, 56.21f}, 180}}},
         {}},
        {false, {{-117.17f, 9214.521f, 206.7f}, 180}, Pose{{-121.04f, 9218, 211.5f}, 270}, true, 6,
         {{6, {{-116.45f, 9214.683f, 207.7f}, 90}},
          {7, {{-117, 9214.683f, 207.7f}, 90}},
          {8, {{-117, 9214.683f, 207}, 90}}},
         {}},
    },
};
// clang-format on

}  // namespace

// One star reaches to 1.5 × 250 = 375 s, inside the 420 s countdown, so changing par or countdown
// alone moves that margin.
Level14::Level14() : MultiPassengerMission(kMission) {}

platform::Sequence Level14::ThankSound(int passNo) {
    // passNo must name an existing element of Anim; it is passed on unchecked here.
    return thankSound(Anim.at(passNo));
}

void Level14::logTask(int task) {
    // Rows 6 and 7 are the final trip; earlier tasks log nothing here. The two messages differ in
    // the case of their last word, which matters to an exact text search.
    if (task == 6) platform::log::info("Tasks 7 completed");
    if (task == 7) platform::log::info("Tasks 8 Completed");
}
