#include "platform/bike/RiderInput.h"

#include <algorithm>
#include <cmath>

namespace platform {

RiderInput combineRiderInput(const InputState& keys, const GamepadInput& pad, const TouchDriveInput& touch) {
    auto held = [&](Key k) { return keys.held.count(k) > 0; };
    RiderInput in;
    float keySteer = float(held(Key::Right) || held(Key::D)) - float(held(Key::Left) || held(Key::A));
    float touchSteer = float(touch.right) - float(touch.left);
    float padSteer = pad.connected ? std::clamp(pad.leftStickX, -1.f, 1.f) : 0.f;
    if (std::abs(padSteer) < 0.12f) padSteer = 0;  // stick dead zone
    for (float s : {keySteer, touchSteer, padSteer})
        if (std::abs(s) > std::abs(in.steer)) in.steer = s;

    in.throttle = std::max({held(Key::Up) || held(Key::W) ? 1.f : 0.f, touch.accelerate ? 1.f : 0.f,
                            pad.connected ? std::clamp(pad.rightTrigger, 0.f, 1.f) : 0.f});
    in.brake = std::max({held(Key::Down) || held(Key::S) ? 1.f : 0.f, touch.brake ? 1.f : 0.f,
                         pad.connected ? std::clamp(pad.leftTrigger, 0.f, 1.f) : 0.f});
    in.handbrake = held(Key::Space);
    in.reset = keys.downThisFrame.count(Key::R) > 0 || (pad.connected && pad.resetButton);
    return in;
}

}  // namespace platform
