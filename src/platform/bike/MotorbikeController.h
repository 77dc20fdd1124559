// MotorbikeController: the single controller of the motorbike kit. It reads the rider's input and drives the
// bike; game code writes the fields below by role to freeze and release the bike around cut-scenes.
// While `controlEnabled` is false it ignores rider input; `neutral` means no drive.
#pragma once

#include "platform/Component.h"

namespace platform {

class MotorbikeController : public Component {
public:
    bool controlEnabled = true;  // control-enabled flag
    bool neutral = false;        // neutral-gear flag: no drive reaches the wheel

    float steerAmount = 0;      // steering amount (current steering angle, -1..1)
    float steerInput = 0;       // steering input
    float steerInput2 = 0;      // secondary steering input
    float forwardInput = 0;     // forward-acceleration input
    float reverseInput = 0;     // reverse-acceleration input
    float engineRpm = 0;        // engine RPM
    float speed = 0;            // motorbike speed, km/h
    float currentTorque = 0;    // current torque

    // The one controller in the running game, or nullptr.
    static MotorbikeController* current();

    void awake() override;
    void onDestroy() override;
};

}  // namespace platform
