// Level1: mission 1, one passenger from a bus stop to his home.
#pragma once

#include "mission/MissionScript.h"

class Level1 : public SinglePassengerMission {
public:
    Level1();

    platform::Sequence ThankSound();

protected:
    void runTask(int task, const TaskRow& row) override;
};
