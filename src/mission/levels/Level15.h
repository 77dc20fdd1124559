// Level15: mission 15, five trips of two passengers from the terminals, one by one.
#pragma once

#include "mission/MissionScript.h"

class Level15 : public MultiPassengerMission {
public:
    Level15();

    platform::Sequence ThankSound(int passNo);
};
