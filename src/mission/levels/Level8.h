// Level8: mission 8, two women together to near a hotel.
#pragma once

#include "mission/MissionScript.h"

class Level8 : public MultiPassengerMission {
public:
    Level8();
};
