/*
 * Each update decides whether the driving buttons show, then copies their held state to the bike
 * and to their pressed look. Every write replaces the whole touch state, so a released button
 * clears itself on the next frame.
 */
#include "platform/bike/TouchDriveButtons.h"

#include "platform/GameObject.h"
#include "platform/Input.h"

namespace platform {

namespace {
bool isHeld(const Weak<ui::Button>& b) {
    return b && b->held();
}
}  // namespace

bool TouchDriveButtons::wanted() {
    InputDevice d = Input::lastDevice();
    return d == InputDevice::Touch || (d == InputDevice::None && Input::touchScreen());
}

void TouchDriveButtons::showButtons(bool shown) {
    for (auto* button : {&steerLeft, &steerRight, &accelerate, &brake})
        if (ui::Button* b = button->get(); b && b->gameObject().activeSelf() != shown)
            b->gameObject().setActive(shown);
    // The hint's state must be the opposite of `shown`, so equality means it has to flip.
    if (GameObject* hint = keyHint.get(); hint && hint->activeSelf() == shown) hint->setActive(!shown);
}

void TouchDriveButtons::update() {
    showButtons(wanted());
    write({.left = isHeld(steerLeft),
           .right = isHeld(steerRight),
           .accelerate = isHeld(accelerate),
           .brake = isHeld(brake)});
}

void TouchDriveButtons::onDisable() {
    // The bike keeps the last touch state written to it, so an empty one is needed to release the
    // buttons.
    write({});
}

void TouchDriveButtons::write(const TouchDriveInput& input) {
    if (MotorbikeController* b = bike.get()) b->touch = input;
    for (auto& [button, held] : {std::pair{&steerLeft, input.left}, std::pair{&steerRight, input.right},
                                 std::pair{&accelerate, input.accelerate}, std::pair{&brake, input.brake}})
        if (ui::Button* b = button->get()) b->pressedVisual = held;
}

}  // namespace platform
