// Level10: mission 10, two trips of two passengers, to a bank and a coffee shop.
#pragma once

#include "mission/MissionScript.h"

class Level10 : public MultiPassengerMission {
public:
    Level10();
};
