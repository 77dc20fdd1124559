// MissionScript: the machinery the fifteen mission scripts (Level1 ... Level15) share. It owns the start
// step, the task handler Collision with its row handling, the passenger cut-scene with the controller freeze
// and release, and the completion LevelComp with both unlock rules. A mission supplies its data (countdown,
// start pose, one row per task, controller table, unlock rule) and overrides only the hooks where it differs.
//
// Contents: poses and task rows, the controller table, the base class, the two passenger shapes.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class MissionClock;

namespace platform {
class Animator;
class GameObject;
namespace ui {
class Image;
}
}  // namespace platform
struct MissionSnapshot;

// A world position and a yaw in degrees; the rotation is always (0, yaw, 0).
struct Pose {
    platform::Vec3 position;
    float yaw = 0;
};

// What Collision does for one task, beyond hiding the controls.
struct TaskRow {
    bool kinematic = false;                     // the row itself makes the motorbike's body kinematic
    Pose bike;                                  // where the motorbike stops
    std::optional<Pose> camera;                 // cut-scene camera pose; none: it starts where it last was
    bool flip = false;                          // negate CutCamera::Direction
    int firstSlot = 0;                          // first passenger slot of the group (multi-passenger shape)
    std::vector<std::pair<int, Pose>> figures;  // walking figures placed, by slot
    std::vector<std::pair<int, platform::Vec3>> riderShifts;  // riding passengers moved by a world offset
};

// Which motorbike controller fields a cut-scene zeroes when it takes the bike and when it gives it back. The
// steering set is always zeroed and the neutral flag always set at the start; the control flag is always set
// and the neutral flag cleared at the end.
struct ControllerHold {
    bool zeroDriveAtStart = false;
    bool zeroReverseAtStart = false;
    bool clearControlAtStart = true;
    bool zeroDriveAtEnd = false;
    bool zeroReverseAtEnd = false;
};

// The hold of Level5's second and third cut-scenes and of every cut-scene of Level6 to Level15.
inline constexpr ControllerHold kMultiPassengerHold{false, true, true, true, false};

enum class UnlockRule {
    FirstCompletion,  // "OpenLevels" reads 0: store the next level
    Equality,         // "OpenLevels" equals the level played: store the next level
};

struct MissionData {
    float countdown = 180;  // seconds
    // The autopilot's time in the campaign (`pillion --headless --campaign`), rounded up to 5 s, and its
    // time for each leg up to a drop-off, rounded up to the second. A test rides the campaign and holds
    // them to it.
    int par = 0;
    std::vector<int> parLegs;
    Pose start;
    int groupSize = 1;
    ControllerHold hold;
    UnlockRule unlock = UnlockRule::Equality;
    bool fadeShowsBanner = true;  // fade() asks for the banner again when it ends
    std::vector<TaskRow> tasks;
};

class MissionScript : public platform::Component {
public:
    platform::GameObject* MotorBike = nullptr;
    platform::GameObject* MainCamera = nullptr;
    platform::GameObject* CutSceneCamera = nullptr;  // carries the CutCamera
    platform::GameObject* Controlls = nullptr;
    platform::GameObject* MiniMap = nullptr;
    std::vector<platform::GameObject*> Tasks;  // task targets in task order, one per row
    platform::ui::Image* img = nullptr;        // full-screen fade overlay
    platform::GameObject* LevelCompl = nullptr;
    MissionClock* Clock = nullptr;   // the ride's clock for the result and the split times
    platform::Quat Rot{1, 0, 0, 0};  // start rotation, computed by the start step

    // Seconds of riding between two snapshots of the mission in progress.
    static constexpr float kSnapshotSeconds = 5;

    // Start step: countdown and start pose. Resuming a killed game (the main menu asked for it), the saved
    // state instead; otherwise a mission saved earlier is dropped, since this one replaces it.
    void start() override;
    // Writes the mission's snapshot every kSnapshotSeconds of riding.
    void update() override;
    // Task handler, called by the active task trigger after it hid itself.
    void Collision();
    // Completion: stops the countdown, shows the complete panel 5 seconds after the last task began, unlocks.
    platform::Sequence LevelComp();

    const MissionData& data() const { return mission; }
    int taskCount() const { return static_cast<int>(mission.tasks.size()); }
    // A task that lets passengers off, ending a leg of the ride: every second one.
    virtual bool isDropOff(int task) const { return task % 2 == 1; }
    // The passengers the mission carries in all: a group at every pick-up.
    virtual int passengerCount() const { return mission.groupSize * taskCount() / 2; }

    // The mission as it stands, for the snapshot.
    MissionSnapshot capture() const;
    // Puts the scene into a snapshot of this mission, cut-scenes done; false, with `why`, when it does not
    // fit this mission (and nothing was changed).
    bool restore(const MissionSnapshot& snapshot, std::string& why);
    // Passenger slots: riding passengers and walking figures, one of each per slot.
    virtual int slotCount() const = 0;

protected:
    explicit MissionScript(const MissionData& data) : mission(data) {}

    // --- hooks a mission overrides where it differs ------------------------------------------------------
    // A line to the developer log right after the controls are hidden (missions that trace their tasks).
    virtual void logTask(int /*task*/) {}
    // Carries out one task row; the default is the shared order: place, show the cut-scene, complete.
    virtual void runTask(int task, const TaskRow& row);
    // Written after the cut-scene shows the banner again and before it releases the controller.
    virtual void beforeRelease() {}
    // The unlock after the complete panel shows.
    virtual void unlockNext();

    // --- what the passenger shape supplies -----------------------------------------------------------------
    // The cut-scene of a row: fade() or fade(row.firstSlot).
    virtual platform::Sequence cutSceneFor(const TaskRow& row) = 0;
    // Called after CutSceneCamera is shown (the single-passenger shape sets "Walking" here).
    virtual void afterCutSceneShown(const TaskRow& /*row*/) {}
    virtual platform::Animator* figure(int slot) const = 0;
    virtual platform::GameObject* rider(int slot) const = 0;

    // --- the machinery ---------------------------------------------------------------------------------
    // The placements of a row: kinematic, motorbike, figures, rider shifts, camera, direction.
    void placeForTask(const TaskRow& row);
    // Hides MainCamera, starts the row's cut-scene, shows CutSceneCamera, then the shape's follow-up.
    void showCutScene(const TaskRow& row);
    bool isLastTask(int task) const { return task == taskCount() - 1; }

    // The passenger cut-scene acting on one group. `walkFigures`: the sequence sets "Walking" itself.
    platform::Sequence passengerCutScene(std::vector<platform::Animator*> figures,
                                         std::vector<platform::GameObject*> riders, ControllerHold hold,
                                         bool walkFigures, bool showBannerAtEnd);
    void freezeController(const ControllerHold& hold);
    void releaseController(const ControllerHold& hold);
    void setBikeKinematic(bool on);
    void setOverlayAlpha(float alpha);
    // The overlay's fades over one second of game time, for a cut-scene to co_await: black to clear (it shows
    // the overlay first) and clear to black. Each sets its first alpha at once and steps once a frame from
    // the next frame on.
    platform::detail::WaitAwaiter fadeFromBlack();
    platform::detail::WaitAwaiter fadeToBlack();
    // What a cut-scene hands back: control and a dynamic body to the motorbike; main camera, controls,
    // minimap on; cut-scene camera, overlay off. The last of the cut-scenes running also saves the mission.
    void handBackRide();
    // Every cut-scene calls this as it takes the bike (handBackRide is its end).
    void beginCutScene() { ++cutScenes; }
    // Reads "OpenLevels" (absent: 0) and stores the next level if the mission's rule says so.
    static int readOpenLevels();
    bool applyUnlockRule(int stored);
    // Waits 0.5 s of game time and plays the figure's voice.
    platform::Sequence thankSound(platform::Animator* figure);

    static void place(platform::GameObject* object, const Pose& pose);
    static void playVoice(platform::Animator* figure);
    static void hideBanner();
    static void showBanner();

    const MissionData& mission;

private:
    void saveSnapshot() const;

    int cutScenes = 0;        // cut-scenes under way
    bool finished = false;    // the last task was reached: nothing more is saved
    float sinceSnapshot = 0;  // seconds of riding since the last snapshot
};

// Level1 ... Level5: named passengers, the cut-scene fade().
class SinglePassengerMission : public MissionScript {
public:
    platform::GameObject* PassBoy1 = nullptr;  // riding passenger, seated on the motorbike
    platform::Animator* Boy1 = nullptr;        // walking figure with the "Walking" trigger and the voice

    // The passenger cut-scene for PassBoy1/Boy1.
    platform::Sequence fade();
    int slotCount() const override { return 1; }

protected:
    using MissionScript::MissionScript;
    platform::Sequence cutSceneFor(const TaskRow&) override { return fade(); }
    void afterCutSceneShown(const TaskRow& row) override;
    platform::Animator* figure(int slot) const override;
    platform::GameObject* rider(int slot) const override;
};

// Level6 ... Level15: passengers in slots, the cut-scene fade(no) on the group starting at slot `no`.
class MultiPassengerMission : public MissionScript {
public:
    std::vector<platform::GameObject*> Pass;  // riding passengers by slot
    std::vector<platform::Animator*> Anim;    // walking figures by slot

    platform::Sequence fade(int no);
    int slotCount() const override { return static_cast<int>(Pass.size()); }

protected:
    using MissionScript::MissionScript;
    platform::Sequence cutSceneFor(const TaskRow& row) override { return fade(row.firstSlot); }
    platform::Animator* figure(int slot) const override { return Anim.at(slot); }
    platform::GameObject* rider(int slot) const override { return Pass.at(slot); }
};
