// Level3: mission 3, a woman from a bus stop to her home.
#pragma once

#include "mission/MissionScript.h"

class Level3 : public SinglePassengerMission {
public:
    Level3();

    platform::Sequence ThankSound();
};
