#include "mission/MissionScript.h"

#include "ads/MobAdsNetwork.h"
#include "frontend/LevelSelection.h"
#include "mission/CutCamera.h"
#include "mission/Timer.h"
#include "mission/tasksCompleted.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/PrefKeys.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/ui/Image.h"

using platform::Animator;
using platform::GameObject;
using platform::Sequence;

namespace {
platform::MotorbikeController& controller() {
    return *platform::MotorbikeController::current();
}
}  // namespace

// --- start step and task handler -------------------------------------------------------------------------

void MissionScript::start() {
    Timer::timeRemaining = mission.countdown;
    Timer::timerIsRunning = true;
    Rot = platform::yawDegrees(mission.start.yaw);
    MotorBike->transform().setPositionAndRotation(mission.start.position, Rot);
}

void MissionScript::Collision() {
    Controlls->setActive(false);
    MiniMap->setActive(false);
    const int task = tasksCompleted::completedTasks;
    if (task < 0 || task >= taskCount()) return;
    logTask(task);
    runTask(task, mission.tasks[task]);
}

void MissionScript::runTask(int task, const TaskRow& row) {
    placeForTask(row);
    showCutScene(row);
    if (isLastTask(task)) startSequence(LevelComp());
}

void MissionScript::placeForTask(const TaskRow& row) {
    if (row.kinematic) setBikeKinematic(true);
    place(MotorBike, row.bike);
    for (const auto& [slot, pose] : row.figures) place(&figure(slot)->gameObject(), pose);
    for (const auto& [slot, offset] : row.riderShifts) rider(slot)->transform().translate(offset);
    if (row.camera) place(CutSceneCamera, *row.camera);
    if (row.flip) CutCamera::Direction = -CutCamera::Direction;
}

void MissionScript::showCutScene(const TaskRow& row) {
    MainCamera->setActive(false);
    startSequence(cutSceneFor(row));
    // Shown after the placements: the camera takes its orbit centre from its target right now.
    CutSceneCamera->setActive(true);
    afterCutSceneShown(row);
}

// --- the passenger cut-scene -------------------------------------------------------------------------------

Sequence MissionScript::passengerCutScene(std::vector<Animator*> figures, std::vector<GameObject*> riders,
                                          ControllerHold hold, bool walkFigures, bool showBannerAtEnd) {
    freezeController(hold);
    hideBanner();
    setBikeKinematic(true);
    for (size_t i = 0; i < figures.size(); ++i) {
        figures[i]->gameObject().setActive(true);
        riders[i]->setActive(false);
        if (walkFigures) figures[i]->setTrigger("Walking");
    }
    tasksCompleted::taskComplete(Tasks);

    img->gameObject().setActive(true);
    float r = 1;
    setOverlayAlpha(r);
    co_await platform::nextFrame();
    while ((r -= platform::Time::deltaTime()) >= 0) {
        setOverlayAlpha(r);
        co_await platform::nextFrame();
    }
    // The counter is even after a drop-off: the passengers thank the rider as they get off.
    if (tasksCompleted::completedTasks % 2 == 0)
        for (Animator* f : figures) playVoice(f);
    co_await platform::seconds(3);

    r = 0;
    setOverlayAlpha(r);
    co_await platform::nextFrame();
    while ((r += platform::Time::deltaTime()) <= 1) {
        setOverlayAlpha(r);
        co_await platform::nextFrame();
    }

    // Odd after a pick-up: the group is seated. After a drop-off the figures stay where they walked to.
    if (tasksCompleted::completedTasks % 2 != 0) {
        for (Animator* f : figures) f->gameObject().setActive(false);
        for (GameObject* p : riders) p->setActive(true);
    }
    controller().controlEnabled = true;
    setBikeKinematic(false);
    restoreRidingView();
    if (showBannerAtEnd) showBanner();
    beforeRelease();
    releaseController(hold);
}

void MissionScript::freezeController(const ControllerHold& hold) {
    auto& c = controller();
    c.steerAmount = 0;
    c.steerInput = 0;
    c.steerInput2 = 0;
    if (hold.zeroDriveAtStart) {
        c.forwardInput = 0;
        c.engineRpm = 0;
        c.speed = 0;
        c.currentTorque = 0;
    }
    if (hold.zeroReverseAtStart) c.reverseInput = 0;
    c.neutral = true;
    if (hold.clearControlAtStart) c.controlEnabled = false;
}

void MissionScript::releaseController(const ControllerHold& hold) {
    auto& c = controller();
    if (hold.zeroDriveAtEnd) {
        c.forwardInput = 0;
        c.engineRpm = 0;
        c.speed = 0;
        c.currentTorque = 0;
    }
    if (hold.zeroReverseAtEnd) c.reverseInput = 0;
    c.neutral = false;
}

void MissionScript::setBikeKinematic(bool on) {
    MotorBike->getComponent<platform::RigidBody>()->setKinematic(on);
}

void MissionScript::setOverlayAlpha(float alpha) {
    img->color = platform::Color::rgb(0, 0, 0, alpha);
}

void MissionScript::restoreRidingView() {
    MainCamera->setActive(true);
    CutSceneCamera->setActive(false);
    img->gameObject().setActive(false);
    Controlls->setActive(true);
    MiniMap->setActive(true);
}

// --- completion --------------------------------------------------------------------------------------------

Sequence MissionScript::LevelComp() {
    // The mission is won once its last task is reached in time: the countdown must neither fail it during the
    // wait nor on top of the complete panel.
    Timer::timerIsRunning = false;
    co_await platform::seconds(5);
    LevelCompl->setActive(true);
    unlockNext();
}

void MissionScript::unlockNext() {
    applyUnlockRule(readOpenLevels());
}

int MissionScript::readOpenLevels() {
    return platform::services().prefs->getInt(platform::prefs::kOpenLevels);
}

bool MissionScript::applyUnlockRule(int stored) {
    const int level = LevelSelection::SelectedLevel;
    const bool unlock = mission.unlock == UnlockRule::FirstCompletion ? stored == 0 : stored == level;
    if (unlock) platform::services().prefs->setInt(platform::prefs::kOpenLevels, level + 1);
    return unlock;
}

// --- small helpers -----------------------------------------------------------------------------------------

Sequence MissionScript::thankSound(Animator* f) {
    co_await platform::seconds(0.5);
    playVoice(f);
}

void MissionScript::place(GameObject* object, const Pose& pose) {
    object->transform().setPositionAndRotation(pose.position, platform::yawDegrees(pose.yaw));
}

void MissionScript::playVoice(Animator* f) {
    f->gameObject().getComponent<platform::AudioSource>()->play();
}

void MissionScript::hideBanner() {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->HideBanner();
}

void MissionScript::showBanner() {
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowBanner();
}

// --- the two passenger shapes ------------------------------------------------------------------------------

Sequence SinglePassengerMission::fade() {
    return passengerCutScene({Boy1}, {PassBoy1}, mission.hold, false, mission.fadeShowsBanner);
}

void SinglePassengerMission::afterCutSceneShown(const TaskRow&) {
    Boy1->setTrigger("Walking");
}

Animator* SinglePassengerMission::figure(int) const {
    return Boy1;
}

GameObject* SinglePassengerMission::rider(int) const {
    return PassBoy1;
}

Sequence MultiPassengerMission::fade(int no) {
    std::vector<Animator*> figures;
    std::vector<GameObject*> riders;
    for (int slot = no; slot < no + mission.groupSize; ++slot) {
        figures.push_back(Anim.at(slot));
        riders.push_back(Pass.at(slot));
    }
    return passengerCutScene(std::move(figures), std::move(riders), mission.hold, true, true);
}
