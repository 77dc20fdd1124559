// RiderInput: what the rider asks of the motorbike in one frame. Whoever drives writes it (keyboard, gamepad,
// the on-screen driving buttons, the autopilot, a script); the motorbike kit reads nothing else.
#pragma once

#include "platform/Input.h"

namespace platform {

struct RiderInput {
    float steer = 0;         // -1 full left .. 1 full right
    float throttle = 0;      // 0..1
    float brake = 0;         // 0..1: brakes while rolling forward, then reverses
    bool handbrake = false;  // brakes, never reverses
    bool reset = false;      // back onto the nearest lane, facing along it
};

// A game controller in the SDL layout, filled by the window: left stick steers, triggers throttle and brake.
struct GamepadInput {
    bool connected = false;
    float leftStickX = 0;    // -1..1
    float rightTrigger = 0;  // 0..1
    float leftTrigger = 0;   // 0..1
    bool resetButton = false;
};

// The on-screen driving buttons of the Controlls panel, held or not.
struct TouchDriveInput {
    bool left = false, right = false, accelerate = false, brake = false;
};

// Keyboard (arrows/WASD, Space brake, R reset), gamepad and touch buttons together; the strongest source
// wins.
RiderInput combineRiderInput(const InputState& keys, const GamepadInput& pad, const TouchDriveInput& touch);

}  // namespace platform
