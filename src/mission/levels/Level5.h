// Level5: mission 5, a first passenger off at a second stop where a second gets on, then into town.
#pragma once

#include "mission/MissionScript.h"

class Level5 : public SinglePassengerMission {
public:
    Level5();

    platform::GameObject* PassFem2 = nullptr;  // riding second passenger
    platform::Animator* Fem2 = nullptr;        // walking second passenger

    // Delayed pick-up of the second passenger at the first drop-off.
    platform::Sequence fade2();
    // Final drop-off of the second passenger.
    platform::Sequence fade3();

    // The first passenger gets off at the second task, where the second gets on, and she at the third.
    bool isDropOff(int task) const override { return task >= 1; }
    int passengerCount() const override { return 2; }
    int slotCount() const override { return 2; }

protected:
    void runTask(int task, const TaskRow& row) override;
    platform::Animator* figure(int slot) const override;
    platform::GameObject* rider(int slot) const override;

private:
    // The start of fade2 and fade3: the riding view off, the cut-scene camera on, the second passenger
    // walking.
    void showSecondPassengerScene();
};
