// Level6: mission 6, two passengers one after the other from homes to a shopping mall.
#pragma once

#include "mission/MissionScript.h"

class Level6 : public MultiPassengerMission {
public:
    Level6();
};
