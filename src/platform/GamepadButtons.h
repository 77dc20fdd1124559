// GamepadButtons: what a game controller's buttons mean to the menus, in one table that the window's input
// and the script driver share. A gamepad button stands for a key (A for Enter, B and Back for the back key,
// the D-pad and the left stick pushed past its dead zone for the arrows); the triggers and the stick's
// steering go to the motorbike as axes instead.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Input.h"

namespace platform {

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    StickUp,
    StickDown,
    StickLeft,
    StickRight
};

// The key a button stands for; nullopt for a button read elsewhere (Y puts the bike back on the road).
std::optional<Key> keyForPadButton(PadButton button);
// "a", "b", "x", "y", "back", "start", "up", "down", "left", "right", "stick-up" ... (the script's names).
std::optional<PadButton> padButtonNamed(std::string_view name);
// The control a button is as a riding binding (PadControl::None for the stick's up and down).
PadControl padControlFor(PadButton button);

}  // namespace platform
