// Level13: mission 13, three trips of three passengers to a hotel, a building and a casino.
#pragma once

#include "mission/MissionScript.h"

class Level13 : public MultiPassengerMission {
public:
    Level13();

    platform::Sequence ThankSound(int passNo);
};
