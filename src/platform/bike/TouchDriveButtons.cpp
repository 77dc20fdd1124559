#include "platform/bike/TouchDriveButtons.h"

namespace platform {

namespace {
bool isHeld(const Weak<ui::Button>& b) {
    return b && b->held();
}
}  // namespace

void TouchDriveButtons::update() {
    write({.left = isHeld(steerLeft),
           .right = isHeld(steerRight),
           .accelerate = isHeld(accelerate),
           .brake = isHeld(brake)});
}

void TouchDriveButtons::onDisable() {
    write({});
}

void TouchDriveButtons::write(const TouchDriveInput& input) {
    if (MotorbikeController* b = bike.get()) b->touch = input;
    for (auto& [button, held] : {std::pair{&steerLeft, input.left}, std::pair{&steerRight, input.right},
                                 std::pair{&accelerate, input.accelerate}, std::pair{&brake, input.brake}})
        if (ui::Button* b = button->get()) b->pressedVisual = held;
}

}  // namespace platform
