/*
 * Lends the motorbike to its autopilot for one stop. Engage notes the task counter, update
 * compares it while the loan lasts, and stop ends the loan. The assisted flag lives in the clock
 * and stays set after stop.
 */
#include "mission/RideAssist.h"

#include "mission/MissionClock.h"
#include "mission/tasksCompleted.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ai/Autopilot.h"

platform::Autopilot* RideAssist::pilot() const {
    return MotorBike->getComponent<platform::Autopilot>();
}

void RideAssist::Engage() {
    platform::Autopilot* p = pilot();
    if (!p || p->engaged) return;
    p->yieldToRider = true;
    p->engaged = true;
    engagedAtTask = tasksCompleted::completedTasks;
    setAssisted(true);
    if (Hint) Hint->setActive(true);
    platform::log::info("Show me the way: the autopilot rides to the next stop");
}

bool RideAssist::assisted() const {
    return Clock && Clock->timing.assisted;
}

void RideAssist::setAssisted(bool on) {
    if (Clock) Clock->timing.assisted = on;
}

void RideAssist::update() {
    // Without this guard, stop would run on every update and switch off an autopilot engaged by
    // other code.
    if (!riding()) return;
    platform::Autopilot* p = pilot();
    // Taken back by the rider (or switched off), the stop reached or the mission failed: the ride is the
    // player's again.
    if (!p || !p->engaged || tasksCompleted::completedTasks != engagedAtTask ||
        !MotorBike->activeInHierarchy())
        stop();
}

void RideAssist::stop() {
    if (platform::Autopilot* p = pilot()) {
        p->engaged = false;
        p->yieldToRider = false;
    }
    // Engaged at task 2, the loan ends once the counter reads 3; -1 then makes riding() false.
    engagedAtTask = -1;
    if (Hint) Hint->setActive(false);
}
