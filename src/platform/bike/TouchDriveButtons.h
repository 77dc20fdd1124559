// TouchDriveButtons: the on-screen driving buttons (steer left, steer right, accelerate, brake) feeding the
// motorbike. Each frame it writes which of them a pointer holds into the bike's touch input, and shows them
// pressed while held. It lives on the panel that carries the buttons: hiding that panel (a cut-scene) lets go
// of all four at once, so a thumb resting on the throttle cannot keep driving a frozen bike.
//
// The buttons are for thumbs: they show on a device with a touch screen and after any touch, and go once
// the player drives with keys or a gamepad; the keyboard hint shows in their place.
#pragma once

#include "platform/Component.h"
#include "platform/Weak.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/ui/Button.h"

namespace platform {

class TouchDriveButtons : public Component {
public:
    Weak<ui::Button> steerLeft, steerRight, accelerate, brake;
    Weak<MotorbikeController> bike;
    Weak<GameObject> keyHint;  // shown while the buttons are not

    // Whether the buttons are for this player now, from the input device used last.
    static bool wanted();

    void update() override;
    void onDisable() override;

private:
    void write(const TouchDriveInput& input);
    void showButtons(bool shown);
};

}  // namespace platform
