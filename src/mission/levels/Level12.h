// Level12: mission 12, three trips of two passengers to their destinations.
#pragma once

#include "mission/MissionScript.h"

class Level12 : public MultiPassengerMission {
public:
    Level12();

    platform::Sequence ThankSound(int passNo);

protected:
    void logTask(int task) override;
};
