// Level4: mission 4, a student from home to school.
#pragma once

#include "mission/MissionScript.h"

class Level4 : public SinglePassengerMission {
public:
    Level4();

    platform::Sequence ThankSound();

protected:
    void beforeRelease() override;
};
