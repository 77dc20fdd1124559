// Level11: mission 11, three trips of two passengers from three stops to three destinations.
#pragma once

#include "mission/MissionScript.h"

class Level11 : public MultiPassengerMission {
public:
    Level11();

    platform::Sequence ThankSound(int passNo);

protected:
    void logTask(int task) override;
};
