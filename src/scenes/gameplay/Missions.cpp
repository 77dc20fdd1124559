/*
 * Builds one mission at a time from its script type: a root, the script with its references taken
 * from MissionRefs, a target per task row, then the passengers. Which script members receive the
 * passengers is settled at compile time: scripts derived from MultiPassengerMission fill the Anim
 * and Pass lists, the others single fields. The script's data() drives both helpers, so the rows'
 * order and slots fix the layout. Walking figures belong to the mission root but riding ones to
 * the motorbike, so hiding a root leaves the riders to their own active flag.
 */
#include "scenes/gameplay/Missions.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "mission/LTasks.h"
#include "mission/levels/Level1.h"
#include "mission/levels/Level10.h"
#include "mission/levels/Level11.h"
#include "mission/levels/Level12.h"
#include "mission/levels/Level13.h"
#include "mission/levels/Level14.h"
#include "mission/levels/Level15.h"
#include "mission/levels/Level2.h"
#include "mission/levels/Level3.h"
#include "mission/levels/Level4.h"
#include "mission/levels/Level5.h"
#include "mission/levels/Level6.h"
#include "mission/levels/Level7.h"
#include "mission/levels/Level8.h"
#include "mission/levels/Level9.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "platform/minimap/Minimap.h"
#include "scenes/Scenes.h"
#include "scenes/gameplay/GroupSpacing.h"
#include "scenes/gameplay/Passengers.h"
#include "scenes/models/TargetColumn.h"

namespace scenes::gameplay {

namespace {

using platform::GameObject;

// Meshes every mission's figures and targets share.
struct Shared {
    models::FigureMeshes body;
    models::TargetColumnMeshes column;
};

// How many earlier pick-ups of the mission stop where row `row` stops: later groups wait further along.
int queueAt(const MissionData& data, int row) {
    // Pick-ups sit on the even rows, hence the step of two. With rows 0 and 4 at one stop and row
    // 2 elsewhere, row 4 gets 1 and the others 0.
    int queue = 0;
    for (int i = 0; i < row; i += 2)
        if (data.tasks[i].bike.position == data.tasks[row].bike.position) ++queue;
    return queue;
}

template <class Script>
void addTargets(platform::Scene& scene, GameObject* root, int level, Script* script,
                const models::TargetColumnMeshes& column) {
    const MissionData& data = script->data();
    for (int k = 0; k < static_cast<int>(data.tasks.size()); ++k) {
        const Pose& stop = data.tasks[k].bike;
        GameObject* target =
            scene.createObject("L" + std::to_string(level) + "Task" + std::to_string(k), root);
        target->tag = kTargetTag;
        target->transform().setPositionAndRotation(stop.position, platform::yawDegrees(stop.yaw));
        auto* box = target->addComponent<platform::Collider>();
        box->isTrigger = true;
        // Raised by half its height, so the box stands on the stop instead of being half sunk:
        // from 0 to 4 above it.
        box->center = {0, kTargetHeight / 2, 0};
        box->size = {kTargetWidth, kTargetHeight, kTargetLength};
        // A row that does not place the camera shows it before it places the bike, so the camera circles
        // wherever the bike came in: a tight trigger keeps that close to the stop and the bike in view.
        if (!data.tasks[k].camera) box->size = {kTightTargetWidth, kTargetHeight, kTightTargetLength};
        target->addComponent<platform::MapItem>();
        target->addComponent<LTasks<Script>>()->Level = script;
        models::addTargetColumn(scene, target, column);
        target->setActive(k == 0);
        // Pushed in row order, so the targets follow the order of data.tasks.
        script->Tasks.push_back(target);
    }
}

template <class Script>
void addPassengers(platform::Scene& scene, GameObject* root, GameObject* bike, int level, Script* script,
                   const models::FigureMeshes& body) {
    const MissionData& data = script->data();
    const std::string prefix = "L" + std::to_string(level);
    if constexpr (std::is_base_of_v<MultiPassengerMission, Script>) {
        int slots = 0;
        // Rows may share slots, so the count is the furthest slot reached: first slots 0, 0, 2, 2
        // with groups of 2 give 4.
        for (const TaskRow& row : data.tasks) slots = std::max(slots, row.firstSlot + data.groupSize);
        for (int slot = 0; slot < slots; ++slot) {
            // The first pick-up of the slot's group decides where it waits.
            int pickUp = 0;
            // Steps through the pick-up rows until one holds the slot, and settles on the last
            // pick-up if none does. With groups of 2 and first slots 0 and 2 on rows 0 and 2, slot
            // 3 passes row 0, stops at row 2 and gets place 1.
            while (pickUp + 2 < static_cast<int>(data.tasks.size()) &&
                   !(slot >= data.tasks[pickUp].firstSlot &&
                     slot < data.tasks[pickUp].firstSlot + data.groupSize))
                pickUp += 2;
            const int place = slot - data.tasks[pickUp].firstSlot;
            const Pose wait = waitingPose(data.tasks[pickUp].bike, place, queueAt(data, pickUp));
            // Both lists grow together, so one index means the same passenger waiting and riding.
            // Only the waiting figure uses the queue; the seat depends on the place in the group.
            script->Anim.push_back(
                walkingFigure(scene, root, prefix + "Anim" + std::to_string(slot), wait, level + slot, body));
            script->Pass.push_back(
                ridingPassenger(scene, bike, prefix + "Pass" + std::to_string(slot), place, body));
        }
    } else {
        script->Boy1 =
            walkingFigure(scene, root, prefix + "Boy1", waitingPose(data.tasks[0].bike, 0, 0), level, body);
        script->PassBoy1 = ridingPassenger(scene, bike, prefix + "PassBoy1", 0, body);
        if constexpr (std::is_same_v<Script, Level5>) {
            // The second passenger waits at the first drop-off, where she gets on after the first gets off.
            script->Fem2 =
                walkingFigure(scene, root, prefix + "Fem2", waitingPose(data.tasks[1].bike, 1, 0), 2, body);
            // Seat 0 again, the same spot on the bike as PassBoy1, so showing both at once would
            // overlap them.
            script->PassFem2 = ridingPassenger(scene, bike, prefix + "PassFem2", 0, body);
        }
    }
}

template <class Script>
GameObject* buildMission(platform::Scene& scene, GameObject* parent, int level, const MissionRefs& refs,
                         const Shared& shared) {
    GameObject* root = scene.createObject("Level" + std::to_string(level) + "Root", parent);
    auto* script = root->addComponent<Script>();
    script->MotorBike = refs.motorBike;
    script->MainCamera = refs.mainCamera;
    script->CutSceneCamera = refs.cutSceneCamera;
    script->Controlls = refs.controlls;
    script->MiniMap = refs.miniMap;
    script->LevelCompl = refs.levelCompl;
    script->img = refs.fade;
    script->Clock = refs.clock;
    addTargets(scene, root, level, script, shared.column);
    addPassengers(scene, root, refs.motorBike, level, script, shared.body);
    auto* spacing = root->addComponent<GroupSpacing>();
    // Runs after addPassengers, which creates the figures; riding passengers hang under the
    // motorbike and are not among these children.
    for (GameObject* o : root->children())
        if (o->getComponent<platform::Animator>()) spacing->figures.push_back(o);
    root->setActive(false);
    return root;
}

}  // namespace

std::vector<GameObject*> buildMissions(platform::Scene& scene, const MissionRefs& refs) {
    GameObject* parent = scene.createObject("Levels");
    // Built once and lent to all fifteen missions for the length of this call.
    const Shared shared{models::figureMeshes(), models::targetColumnMeshes()};
    // Braced lists are evaluated left to right, so the roots are created in this order and level n
    // is at index n - 1.
    return {
        buildMission<Level1>(scene, parent, 1, refs, shared),
        buildMission<Level2>(scene, parent, 2, refs, shared),
        buildMission<Level3>(scene, parent, 3, refs, shared),
        buildMission<Level4>(scene, parent, 4, refs, shared),
        buildMission<Level5>(scene, parent, 5, refs, shared),
        buildMission<Level6>(scene, parent, 6, refs, shared),
        buildMission<Level7>(scene, parent, 7, refs, shared),
        buildMission<Level8>(scene, parent, 8, refs, shared),
        buildMission<Level9>(scene, parent, 9, refs, shared),
        buildMission<Level10>(scene, parent, 10, refs, shared),
        buildMission<Level11>(scene, parent, 11, refs, shared),
        buildMission<Level12>(scene, parent, 12, refs, shared),
        buildMission<Level13>(scene, parent, 13, refs, shared),
        buildMission<Level14>(scene, parent, 14, refs, shared),
        buildMission<Level15>(scene, parent, 15, refs, shared),
    };
}

}  // namespace scenes::gameplay
