// RideAssist: "Show me the way" from the pause panel. It hands the motorbike to its autopilot until the next
// task is reached; the countdown runs on meanwhile, and any riding input of the player's takes the bike back
// at once. A mission in which it was used counts as assisted: its result earns no stars.
#pragma once

#include "platform/Component.h"

class MissionClock;

namespace platform {
class Autopilot;
class GameObject;
}  // namespace platform

class RideAssist : public platform::Component {
public:
    platform::GameObject* MotorBike = nullptr;  // carries the Autopilot
    platform::GameObject* Hint = nullptr;       // the HUD line shown while the autopilot rides
    MissionClock* Clock = nullptr;              // the ride's clock, which keeps whether it was assisted

    // Hands the bike to the autopilot up to the next task. Nothing happens while the autopilot already rides.
    void Engage();
    // The autopilot rides for the player now.
    bool riding() const { return engagedAtTask >= 0; }
    // The autopilot has ridden part of this mission: the mission clock's flag, kept with its timing.
    bool assisted() const;
    void setAssisted(bool on);

    void update() override;

private:
    platform::Autopilot* pilot() const;
    void stop();

    int engagedAtTask = -1;  // the task counter when it took the bike; -1 while the player rides
};
