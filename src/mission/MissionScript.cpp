/*
 * Runs one mission from its start position to the complete panel. start() sets the countdown, bike
 * and clock, then may lay a saved snapshot over them. Each Collision() takes the current task from
 * the shared counter in tasksCompleted, places the bike and passengers by that task's row and
 * starts a cut-scene, which ends by handing the ride back. `cutScenes` and `finished` hold back
 * snapshots while a scene plays or after the win. The last task also starts LevelComp(), which
 * stops the countdown, shows the panel and applies the unlock rule.
 */
#include "mission/MissionScript.h"

#include <cmath>

#include "ads/MobAdsNetwork.h"
#include "frontend/LevelSelection.h"
#include "frontend/PrefKeys.h"
#include "mission/CutCamera.h"
#include "mission/MissionClock.h"
#include "mission/MissionSnapshot.h"
#include "mission/Timer.h"
#include "mission/tasksCompleted.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Time.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/ui/Image.h"

using platform::Animator;
using platform::GameObject;
using platform::Sequence;

namespace {
// Call only while a motorbike controller is current; the pointer is dereferenced directly.
platform::MotorbikeController& controller() {
    return *platform::MotorbikeController::current();
}

void zeroDrive(platform::MotorbikeController& c) {
    c.forwardInput = 0;
    c.engineRpm = 0;
    c.speed = 0;
    c.currentTorque = 0;
}
}  // namespace

// --- start step and task handler -------------------------------------------------------------------------

void MissionScript::start() {
    Timer::timeRemaining = mission.countdown;
    Timer::timerIsRunning = true;
    Rot = platform::yawDegrees(mission.start.yaw);
    MotorBike->transform().setPositionAndRotation(mission.start.position, Rot);
    // Must come before restore(): begin() clears the whole timing, so a later call would wipe the
    // resumed time and legs.
    if (Clock) Clock->begin(LevelSelection::SelectedLevel, passengerCount(), mission.par, mission.parLegs);

    std::optional<MissionSnapshot> resume = MissionSnapshot::takeResumeRequest();
    if (resume && resume->level == LevelSelection::SelectedLevel) {
        std::string why;
        if (restore(*resume, why)) {
            platform::log::info("Mission " + std::to_string(resume->level) + " resumed at task " +
                                std::to_string(resume->tasks));
            return;
        }
        // A refused restore() has changed nothing, so the mission simply goes on from the fresh
        // start set up above.
        MissionSnapshot::refuse(why);
        return;
    }
    // Reached on a normal start, and also when the request was for another level.
    MissionSnapshot::discard();
}

void MissionScript::update() {
    const float dt = platform::Time::deltaTime();
    // Riding: the countdown runs, no cut-scene holds the bike and the bike is there (not failed).
    if (finished || cutScenes > 0 || !Timer::timerIsRunning || dt <= 0 || !MotorBike->activeInHierarchy())
        return;
    // Counts riding time only, so pauses and cut-scenes do not bring the next snapshot nearer.
    sinceSnapshot += dt;
    if (sinceSnapshot >= kSnapshotSeconds) saveSnapshot();
}

void MissionScript::saveSnapshot() const {
    capture().save();
    // Restarts the interval here, so a snapshot saved after a cut-scene also puts off the next
    // periodic one by a full kSnapshotSeconds.
    const_cast<MissionScript*>(this)->sinceSnapshot = 0;
}

// Collects what restore() puts back. Passenger count and par are left out because begin() sets
// them again on every start. Riders and figures are stored by slot, so their order must match
// slotCount() and the slot numbers in the task rows.
MissionSnapshot MissionScript::capture() const {
    MissionSnapshot s;
    s.level = LevelSelection::SelectedLevel;
    s.tasks = tasksCompleted::completedTasks;
    s.timeRemaining = Timer::timeRemaining;
    const platform::Transform& bike = MotorBike->transform();
    s.bike = {bike.position(), bike.eulerAngles().y};
    if (auto* c = MotorBike->getComponent<platform::MotorbikeController>()) s.speed = c->forwardSpeed();
    if (Clock) {
        const MissionTiming& t = Clock->timing;
        s.assisted = t.assisted;
        s.elapsed = t.elapsed;
        s.legStart = t.legStart;
        s.legs = t.legs;
    }
    for (int slot = 0; slot < slotCount(); ++slot) {
        s.riders.push_back(rider(slot)->activeSelf());
        const GameObject& f = figure(slot)->gameObject();
        s.figures.push_back({f.activeSelf(), {f.transform().position(), f.transform().eulerAngles().y}});
    }
    return s;
}

// Checks everything before it changes anything, so false leaves the fresh mission untouched and
// `why` holds the first reason found. The list sizes are checked before any slot is indexed. It
// may succeed only once per scene, because the rider shifts are added to where the riders already
// sit.
bool MissionScript::restore(const MissionSnapshot& s, std::string& why) {
    // Near this mission's streets: within a kilometre of its start and a few metres of its height.
    auto nearStreets = [this](const Pose& p) {
        const platform::Vec3 d = p.position - mission.start.position;
        // Height and ground distance are tested apart. An offset of (600, 5, 700) is about 922 m
        // away and passes; (800, 5, 700) is about 1063 m away and fails. A NaN coordinate fails
        // too, as its comparisons are false.
        return std::abs(d.y) < 10 && std::hypot(d.x, d.z) < 1000;
    };
    if (s.level != LevelSelection::SelectedLevel)
        why = "it is mission " + std::to_string(s.level) + "'s";
    else if (s.tasks >= taskCount())
        why = "task " + std::to_string(s.tasks) + " of a mission of " + std::to_string(taskCount());
    else if (static_cast<int>(s.riders.size()) != slotCount() ||
             static_cast<int>(s.figures.size()) != slotCount())
        why = "not " + std::to_string(slotCount()) + " passengers";
    else if (s.legs.size() > static_cast<size_t>(s.tasks))
        why = "more legs than tasks done";
    else if (!nearStreets(s.bike))
        why = "the bike is far from the mission's streets";
    for (const MissionSnapshot::Figure& f : s.figures)
        if (why.empty() && !nearStreets(f.pose)) why = "a passenger is far from the mission's streets";
    if (!why.empty()) return false;

    tasksCompleted::completedTasks = s.tasks;
    // Only the next task's target is shown: with 2 tasks done that is Tasks[2], the third one.
    for (int k = 0; k < taskCount(); ++k) Tasks[k]->setActive(k == s.tasks);
    Timer::timeRemaining = s.timeRemaining;
    Timer::timerIsRunning = true;
    place(MotorBike, s.bike);
    // The riding passengers sit where the tasks so far moved them.
    for (int k = 0; k < s.tasks; ++k)
        for (const auto& [slot, offset] : mission.tasks[k].riderShifts)
            rider(slot)->transform().translate(offset);
    for (int slot = 0; slot < slotCount(); ++slot) {
        rider(slot)->setActive(s.riders[slot]);
        GameObject& f = figure(slot)->gameObject();
        place(&f, s.figures[slot].pose);
        f.setActive(s.figures[slot].shown);
    }
    if (Clock) {
        // The ride's clock goes on from the saved time (begin() has set the mission's par).
        MissionTiming& t = Clock->timing;
        t.assisted = s.assisted;
        t.elapsed = s.elapsed;
        t.legStart = s.legStart;
        t.legs = s.legs;
    }
    if (auto* c = MotorBike->getComponent<platform::MotorbikeController>()) c->setForwardSpeed(s.speed);
    return true;
}

void MissionScript::Collision() {
    Controlls->setActive(false);
    MiniMap->setActive(false);
    // Kept in a local, because the cut-scene started below calls taskComplete(), after which the
    // counter stands for the progress made and no longer for this task.
    const int task = tasksCompleted::completedTasks;
    if (task < 0 || task >= taskCount()) return;
    if (Clock) Clock->taskReached(isDropOff(task), isLastTask(task));
    logTask(task);
    runTask(task, mission.tasks[task]);
}

void MissionScript::runTask(int task, const TaskRow& row) {
    placeForTask(row);
    showCutScene(row);
    // Runs beside the cut-scene, not after it. Its 5 s wait is about as long as a
    // passengerCutScene(): two fades of one second around a 3 s wait.
    if (isLastTask(task)) startSequence(LevelComp());
}

void MissionScript::placeForTask(const TaskRow& row) {
    // Comes before the placement, so that physics forces do not push the bike off its pose during
    // the scene.
    if (row.kinematic) setBikeKinematic(true);
    place(MotorBike, row.bike);
    for (const auto& [slot, pose] : row.figures) place(&figure(slot)->gameObject(), pose);
    // Poses are absolute but rider shifts are relative and add up over the tasks, which is why
    // restore() replays them.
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
    // The lists and `hold` are taken by value because this coroutine runs on after its caller has
    // returned; references to the caller's temporaries would dangle at the first co_await.
    // `riders` needs at least as many entries as `figures`.
    beginCutScene();
    freezeController(hold);
    hideBanner();
    setBikeKinematic(true);
    // The walking figures stand in for the seated riders during the scene, on pick-ups and
    // drop-offs alike.
    for (size_t i = 0; i < figures.size(); ++i) {
        figures[i]->gameObject().setActive(true);
        riders[i]->setActive(false);
        if (walkFigures) figures[i]->setTrigger("Walking");
    }
    // Both parity tests below read the counter as it stands after this call, so it must stay ahead
    // of them.
    tasksCompleted::taskComplete(Tasks);

    co_await fadeFromBlack();
    // The counter is even after a drop-off: the passengers thank the rider as they get off.
    if (tasksCompleted::completedTasks % 2 == 0)
        for (Animator* f : figures) playVoice(f);
    co_await platform::seconds(3);

    co_await fadeToBlack();

    // Odd after a pick-up: the group is seated. After a drop-off the figures stay where they walked to.
    if (tasksCompleted::completedTasks % 2 != 0) {
        // Swapped while the overlay is dark, so the player does not see figures vanish and riders
        // appear.
        for (Animator* f : figures) f->gameObject().setActive(false);
        for (GameObject* p : riders) p->setActive(true);
    }
    handBackRide();
    if (showBannerAtEnd) showBanner();
    beforeRelease();
    // Comes last: handBackRide() has already enabled control, but the bike stays in neutral until
    // beforeRelease() is done.
    releaseController(hold);
}

// Steering is always cleared and neutral always set; the hold's flags decide about drive, reverse
// and control. handBackRide() enables control again whatever the flags were.
void MissionScript::freezeController(const ControllerHold& hold) {
    auto& c = controller();
    c.steerAmount = 0;
    c.steerInput = 0;
    c.steerInput2 = 0;
    if (hold.zeroDriveAtStart) zeroDrive(c);
    if (hold.zeroReverseAtStart) c.reverseInput = 0;
    c.neutral = true;
    if (hold.clearControlAtStart) c.controlEnabled = false;
}

void MissionScript::releaseController(const ControllerHold& hold) {
    auto& c = controller();
    // Clears the drive before neutral is lifted, so the bike does not set off with old values.
    if (hold.zeroDriveAtEnd) zeroDrive(c);
    if (hold.zeroReverseAtEnd) c.reverseInput = 0;
    c.neutral = false;
}

void MissionScript::setBikeKinematic(bool on) {
    MotorBike->getComponent<platform::RigidBody>()->setKinematic(on);
}

void MissionScript::setOverlayAlpha(float alpha) {
    img->color = platform::Color::rgb(0, 0, 0, alpha);
}

// Each step runs where the engine checks the wait: once a frame, in this sequence's turn, as a loop of
// nextFrame waits would.
platform::detail::WaitAwaiter MissionScript::fadeFromBlack() {
    img->gameObject().setActive(true);
    setOverlayAlpha(1);
    // The lambda keeps its own `r` between frames. With frames of 0.3 s the alpha goes 0.7, 0.4,
    // 0.1 and the next check ends the wait, leaving the overlay at 0.1.
    return platform::until([this, r = 1.0f]() mutable {
        if ((r -= platform::Time::deltaTime()) >= 0) {
            setOverlayAlpha(r);
            return false;
        }
        return true;
    });
}

platform::detail::WaitAwaiter MissionScript::fadeToBlack() {
    // Relies on fadeFromBlack() having activated the overlay object; this only sets its alpha.
    // With frames of 0.3 s the fade ends at 0.9, not at full black.
    setOverlayAlpha(0);
    return platform::until([this, r = 0.0f]() mutable {
        if ((r += platform::Time::deltaTime()) <= 1) {
            setOverlayAlpha(r);
            return false;
        }
        return true;
    });
}

void MissionScript::handBackRide() {
    controller().controlEnabled = true;
    setBikeKinematic(false);
    MainCamera->setActive(true);
    CutSceneCamera->setActive(false);
    img->gameObject().setActive(false);
    Controlls->setActive(true);
    MiniMap->setActive(true);
    // Saved once the task's cut-scenes are done: a resume finds the passengers seated or set down.
    if (cutScenes > 0) --cutScenes;
    // With two scenes running the count goes 2, 1, 0 and only the last one saves. After the win
    // LevelComp() has discarded the snapshot, and saving here would bring a won mission back.
    if (cutScenes == 0 && !finished) saveSnapshot();
}

// --- completion --------------------------------------------------------------------------------------------

Sequence MissionScript::LevelComp() {
    // The mission is won once its last task is reached in time: the countdown must neither fail it during the
    // wait nor on top of the complete panel.
    Timer::timerIsRunning = false;
    // Won: nothing is left to resume.
    finished = true;
    MissionSnapshot::discard();
    co_await platform::seconds(5);
    // Showing the panel works out the result, which needs the clock already marked finished;
    // Collision() saw to that before the cut-scene began.
    LevelCompl->setActive(true);
    unlockNext();
}

void MissionScript::unlockNext() {
    applyUnlockRule(readOpenLevels());
}

int MissionScript::readOpenLevels() {
    return platform::services().prefs->getInt(prefkeys::kOpenLevels);
}

bool MissionScript::applyUnlockRule(int stored) {
    const int level = LevelSelection::SelectedLevel;
    // Under FirstCompletion the stored number must still be 0. Otherwise it must equal this level:
    // with 4 stored, winning mission 4 stores 5, while replaying mission 2 changes nothing, so a
    // replay cannot lower the progress.
    const bool unlock = mission.unlock == UnlockRule::FirstCompletion ? stored == 0 : stored == level;
    if (unlock) platform::services().prefs->setInt(prefkeys::kOpenLevels, level + 1);
    return unlock;
}

// --- small helpers -----------------------------------------------------------------------------------------

Sequence MissionScript::thankSound(Animator* f) {
    co_await platform::seconds(0.5);
    playVoice(f);
}

void MissionScript::place(GameObject* object, const Pose& pose) {
    // The rotation is built from the yaw alone, so a leaning bike is put upright.
    object->transform().setPositionAndRotation(pose.position, platform::yawDegrees(pose.yaw));
}

void MissionScript::playVoice(Animator* f) {
    // Every figure's object must carry an AudioSource.
    f->gameObject().getComponent<platform::AudioSource>()->play();
}

void MissionScript::hideBanner() {
    // Without an ads instance both banner calls do nothing, and the mission runs on as usual.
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
    // Sets the trigger here because fade() passes false for `walkFigures`, so the scene itself
    // does not.
    Boy1->setTrigger("Walking");
}

Animator* SinglePassengerMission::figure(int) const {
    // There is one passenger, so the slot is ignored, here and in rider().
    return Boy1;
}

GameObject* SinglePassengerMission::rider(int) const {
    return PassBoy1;
}

Sequence MultiPassengerMission::fade(int no) {
    std::vector<Animator*> figures;
    std::vector<GameObject*> riders;
    // `no` is the first slot, not a group number: with a group size of 2, fade(2) takes slots 2
    // and 3. at() throws if the group runs past the lists.
    for (int slot = no; slot < no + mission.groupSize; ++slot) {
        figures.push_back(Anim.at(slot));
        riders.push_back(Pass.at(slot));
    }
    return passengerCutScene(std::move(figures), std::move(riders), mission.hold, true, true);
}
