// Level14: mission 14, four trips of three passengers; the middle two trips carry the same three.
#pragma once

#include "mission/MissionScript.h"

class Level14 : public MultiPassengerMission {
public:
    Level14();

    platform::Sequence ThankSound(int passNo);

protected:
    void logTask(int task) override;
};
