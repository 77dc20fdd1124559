// Level7: mission 7, two passengers together to a shopping mall.
#pragma once

#include "mission/MissionScript.h"

class Level7 : public MultiPassengerMission {
public:
    Level7();

protected:
    void unlockNext() override;
};
