#include "mission/levels/Level4.h"

#include <charconv>
#include <string>

#include "platform/Log.h"
#include "platform/bike/MotorbikeController.h"

namespace {

// Shortest decimal text that reads back as the same float (0 as "0", 0.5 as "0.5").
std::string decimal(float v) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 180,
    .par = 55,
    .parLegs = {54},
    .start = {{136.469f, 9214.709f, -332.05f}, 90},
    .groupSize = 1,
    .hold = {true, true, true, true, false},
    .tasks = {
        {true, {{299.94f, 9214.521f, 50.81001f}, 90}, Pose{{292.13f, 9217.11f, 53.25f}, 90}, false, 0,
         {},
         {}},
        {false, {{100.8873f, 9214.521f, 181.4969f}, 90}, Pose{{108.79f, 9218, 181.34f}, 270}, true, 0,
         {{0, {{100.8873f, 9214.595f, 182}, 0}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level4::Level4() : SinglePassengerMission(kMission) {}

platform::Sequence Level4::ThankSound() {
    return thankSound(Boy1);
}

void Level4::beforeRelease() {
    const auto& c = *platform::MotorbikeController::current();
    platform::log::info("Acceleration Forward" + decimal(c.forwardInput));
    platform::log::info("Bike RPm motor " + decimal(c.engineRpm));
    platform::log::info("bike Speed" + decimal(c.speed));
    platform::log::info("Bike current torque" + decimal(c.currentTorque));
}
