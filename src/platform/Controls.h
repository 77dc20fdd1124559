// Controls: which keys and which gamepad buttons ride the bike and pause it, remappable by the player.
// Owned by the engine (`engine().controls()`); the rider input and the pause read the actions through it, the
// options panel changes and stores them.
//
// Every action has two keyboard slots and one gamepad control. Binding a key or a control that another action
// (or the other slot) already holds swaps the two, so a key never rides two actions and no action is left
// without the binding it had.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Input.h"

namespace platform {

enum class Action { Throttle, Brake, SteerLeft, SteerRight, Handbrake, Recover, Pause, Count };

class Controls {
public:
    static constexpr int kActions = int(Action::Count);
    static constexpr int kKeySlots = 2;
    // Riding only has keys for these two extremes of steering sensitivity.
    static constexpr float kMinSensitivity = 0.5f, kMaxSensitivity = 1.5f;

    Controls() { resetToDefaults(); }

    void resetToDefaults();

    std::optional<Key> key(Action a, int slot) const { return keys[size_t(a)][size_t(slot)]; }
    PadControl pad(Action a) const { return pads[size_t(a)]; }
    // Binds `key` to slot `slot` of `a`; where another slot held it, that slot gets what this one had.
    void bindKey(Action a, int slot, Key key);
    void bindPad(Action a, PadControl control);

    // Whether one of the action's keys is held.
    bool keyHeld(Action a, const InputState& in) const;
    // How far the action's controller control is pressed, 0..1 (a trigger or the stick give shades between).
    float padValue(Action a, const GamepadInput& pad) const;
    // Whether `key` is bound to one of the riding actions (throttle, brake, steering, hand brake).
    bool rides(Key key) const;
    // One of the action's keys, or its controller button, went down this frame.
    bool down(Action a, const InputState& in) const;

    // Steering: the steer input is scaled by this and clamped (1 = as tuned).
    float steeringSensitivity = 1;

    // Stored form, one line per binding kind: keys as "up,w" (empty slot: "-"), the pad as its name.
    std::string keysText(Action a) const;
    bool setKeysText(Action a, std::string_view text);  // false (nothing changed) for text it cannot read
    std::string_view padText(Action a) const;
    bool setPadText(Action a, std::string_view text);

    static std::string_view actionName(Action a);          // "throttle", "brake", "steer-left" ...
    static std::string_view padControlName(PadControl c);  // "a", "right-trigger", "stick-left" ...
    static std::optional<PadControl> padControlNamed(std::string_view name);
    // As the options panel shows it: "RT", "A", "STICK L".
    static std::string padControlLabel(PadControl c);

private:
    std::array<std::array<std::optional<Key>, kKeySlots>, kActions> keys{};
    std::array<PadControl, kActions> pads{};
};

}  // namespace platform
