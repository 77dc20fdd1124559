// RiderInput: what the rider asks of the motorbike in one frame. Whoever drives writes it (keyboard, gamepad,
// the on-screen driving buttons, the autopilot, a script); the motorbike kit reads nothing else.
#pragma once

#include "platform/Controls.h"
#include "platform/Input.h"

namespace platform {

struct RiderInput {
    float steer = 0;         // -1 full left .. 1 full right
    float throttle = 0;      // 0..1
    float brake = 0;         // 0..1: brakes while rolling forward, then reverses
    bool handbrake = false;  // brakes, never reverses
    bool reset = false;      // back onto the nearest lane, facing along it
};

// The on-screen driving buttons of the Controlls panel, held or not.
struct TouchDriveInput {
    bool left = false, right = false, accelerate = false, brake = false;
};

// Keyboard and gamepad through the player's bindings (by default arrows/WASD, Space hand brake, R reset; the
// left stick, the triggers, Y) and the touch buttons together; the strongest source wins.
RiderInput combineRiderInput(const InputState& keys, const GamepadInput& pad, const TouchDriveInput& touch,
                             const Controls& controls = Controls());

}  // namespace platform
