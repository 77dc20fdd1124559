// Level9: mission 9, two women together to a hotel.
#pragma once

#include "mission/MissionScript.h"

class Level9 : public MultiPassengerMission {
public:
    Level9();
};
