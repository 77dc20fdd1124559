/*
 * Folds the held keys, the gamepad and the touch buttons into one RiderInput; it keeps nothing
 * between calls, so each result depends on the arguments alone.
 */
#include "platform/bike/RiderInput.h"

#include <algorithm>
#include <cmath>

namespace platform {

RiderInput combineRiderInput(const InputState& keys, const GamepadInput& gamepad,
                             const TouchDriveInput& touch, const Controls& controls) {
    auto key = [&](Action a) { return controls.keyHeld(a, keys) ? 1.f : 0.f; };
    auto pad = [&](Action a) { return controls.padValue(a, gamepad); };
    RiderInput in;
    // Each source steers on its own and the strongest wins: a held key beats a stick pushed half way.
    float keySteer = key(Action::SteerRight) - key(Action::SteerLeft);
    float padSteer = pad(Action::SteerRight) - pad(Action::SteerLeft);
    float touchSteer = float(touch.right) - float(touch.left);
    // On a tie the earlier source stays: with the right key held and the left touch button
    // pressed, steer is 1, not 0.
    for (float s : {keySteer, padSteer, touchSteer})
        if (std::abs(s) > std::abs(in.steer)) in.steer = s;
    // Sensitivity applies to the winner, and the clamp keeps the range: 0.8 at sensitivity 1.5
    // gives 1.2, cut to 1.
    in.steer = std::clamp(in.steer * controls.steeringSensitivity, -1.f, 1.f);

    in.throttle = std::max({key(Action::Throttle), pad(Action::Throttle), touch.accelerate ? 1.f : 0.f});
    in.brake = std::max({key(Action::Brake), pad(Action::Brake), touch.brake ? 1.f : 0.f});
    in.handbrake = key(Action::Handbrake) > 0 || pad(Action::Handbrake) > 0.5f;
    in.reset = controls.down(Action::Recover, keys);
    return in;
}

}  // namespace platform
