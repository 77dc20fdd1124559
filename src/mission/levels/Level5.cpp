#include "mission/levels/Level5.h"

#include "mission/tasksCompleted.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/ui/Image.h"

namespace {

// clang-format off
// Task rows: kinematic, motorbike pose, cut-scene camera pose, direction flipped, first slot,
// walking figures placed {slot, pose}, riding passengers shifted {slot, world offset}.
const MissionData kMission{
    .countdown = 180,
    .par = 70,
    .parLegs = {43, 23},
    .start = {{-347.18f, 9214.78f, 131.51f}, 180},
    .groupSize = 1,
    .hold = {false, false, true, true, true},
    .fadeShowsBanner = false,
    .tasks = {
        {true, {{-242.38f, 9214.51f, -114.2f}, 0}, Pose{{-236.2f, 9218, -116.83f}, 270}, false, 0,
         {},
         {}},
        {true, {{-132.86f, 9214.521f, 138.71f}, 180}, Pose{{-137.99f, 9218, 143.72f}, 120}, true, 0,
         {{0, {{-133.67f, 9214.595f, 138.15f}, 270}}},
         {}},
        {true, {{-348.23f, 9214.521f, 130}, 180}, Pose{{-352.84f, 9218, 130}, 120}, false, 0,
         {{1, {{-349.1241f, 9214.696f, 131.15f}, 180}}},
         {}},
    },
};
// clang-format on

}  // namespace

Level5::Level5() : SinglePassengerMission(kMission) {}

// Slot 0 is the first passenger (Boy1, PassBoy1), slot 1 the second (Fem2, PassFem2).
platform::Animator* Level5::figure(int slot) const {
    return slot == 0 ? Boy1 : Fem2;
}

platform::GameObject* Level5::rider(int slot) const {
    return slot == 0 ? PassBoy1 : PassFem2;
}

void Level5::runTask(int task, const TaskRow& row) {
    if (task == 2) {
        // The final drop-off: fade3 shows the camera and sets the second passenger walking itself.
        platform::log::info("3rd tasks");
        placeForTask(row);
        Fem2->gameObject().setActive(true);
        PassFem2->setActive(false);
        MainCamera->setActive(false);
        startSequence(fade3());
        startSequence(LevelComp());
        return;
    }
    MissionScript::runTask(task, row);
    if (task == 1) startSequence(fade2());
}

void Level5::showSecondPassengerScene() {
    Controlls->setActive(false);
    MiniMap->setActive(false);
    MainCamera->setActive(false);
    CutSceneCamera->setActive(true);
    Fem2->setTrigger("Walking");
}

platform::Sequence Level5::fade2() {
    // The controls stay with the rider for the six seconds; only the steering is taken now.
    beginCutScene();
    freezeController({false, true, false, false, false});
    hideBanner();
    co_await platform::seconds(6);

    showSecondPassengerScene();
    platform::MotorbikeController::current()->controlEnabled = false;
    setBikeKinematic(true);  // wherever the rider left the bike
    Fem2->gameObject().setActive(true);
    co_await fadeFromBlack();
    co_await platform::seconds(3);

    co_await fadeToBlack();
    Fem2->gameObject().setActive(false);
    PassFem2->setActive(true);
    handBackRide();
    showBanner();
    releaseController(kMultiPassengerHold);
}

platform::Sequence Level5::fade3() {
    beginCutScene();
    freezeController(kMultiPassengerHold);
    hideBanner();
    showSecondPassengerScene();
    setBikeKinematic(true);
    Fem2->gameObject().setActive(true);
    tasksCompleted::taskComplete(Tasks);
    co_await fadeFromBlack();
    // Always a drop-off here, whatever the counter's parity.
    playVoice(Fem2);
    co_await platform::seconds(3);

    co_await fadeToBlack();
    // Fem2 stays standing at the drop-off; nothing is toggled.
    handBackRide();
    showBanner();
    releaseController(kMultiPassengerHold);
}
