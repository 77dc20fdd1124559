// Level2: mission 2, an employee from a bus stop to an office.
#pragma once

#include "mission/MissionScript.h"

class Level2 : public SinglePassengerMission {
public:
    Level2();
};
