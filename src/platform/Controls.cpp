/*
 * Keeps two key slots and one pad control per action, in arrays indexed by the action's number,
 * and answers input questions by looking the action up there. It holds no input state: callers
 * pass in the held and newly pressed sets or the pad's readings. The text setters parse first and
 * then go through bindKey() and bindPad(), so stored settings follow the same swap rule as a
 * binding made directly.
 */
#include "platform/Controls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/KeyNames.h"

namespace platform {

namespace {

// In the order of Action, since actionName() indexes it by the enum's value.
constexpr std::array<std::string_view, Controls::kActions> kActionNames{
    "throttle", "brake", "steer-left", "steer-right", "handbrake", "recover", "pause"};

struct PadEntry {
    PadControl control;
    std::string_view name, label;
};
// Row order must equal PadControl's numbering: padControlName() and padControlLabel() index by
// value, and only padControlNamed() searches.
constexpr std::array<PadEntry, size_t(PadControl::Count)> kPads{{
    {PadControl::None, "-", "-"},
    {PadControl::A, "a", "A"},
    {PadControl::B, "b", "B"},
    {PadControl::X, "x", "X"},
    {PadControl::Y, "y", "Y"},
    {PadControl::Back, "back", "BACK"},
    {PadControl::Start, "start", "START"},
    {PadControl::LeftShoulder, "left-shoulder", "LB"},
    {PadControl::RightShoulder, "right-shoulder", "RB"},
    {PadControl::DpadUp, "dpad-up", "DPAD UP"},
    {PadControl::DpadDown, "dpad-down", "DPAD DN"},
    {PadControl::DpadLeft, "dpad-left", "DPAD L"},
    {PadControl::DpadRight, "dpad-right", "DPAD R"},
    {PadControl::LeftTrigger, "left-trigger", "LT"},
    {PadControl::RightTrigger, "right-trigger", "RT"},
    {PadControl::StickLeft, "stick-left", "STICK L"},
    {PadControl::StickRight, "stick-right", "STICK R"},
}};

// Stick travel up to this much counts as zero. Beyond it the raw value is used without rescaling,
// so 0.12 gives 0 and 0.13 gives 0.13.
constexpr float kStickDeadZone = 0.12f;

float controlValue(PadControl c, const GamepadInput& pad) {
    if (!pad.connected) return 0;
    switch (c) {
        case PadControl::None:
            return 0;
        case PadControl::LeftTrigger:
            return std::clamp(pad.leftTrigger, 0.f, 1.f);
        case PadControl::RightTrigger:
            return std::clamp(pad.rightTrigger, 0.f, 1.f);
        case PadControl::StickLeft:
            // Each stick half is its own control with a positive value: leftStickX at -0.5 gives
            // 0.5 here and 0 for StickRight.
            return pad.leftStickX < -kStickDeadZone ? std::min(1.f, -pad.leftStickX) : 0.f;
        case PadControl::StickRight:
            return pad.leftStickX > kStickDeadZone ? std::min(1.f, pad.leftStickX) : 0.f;
        default:
            return pad.buttons.count(c) ? 1.f : 0.f;
    }
}

}  // namespace

void Controls::resetToDefaults() {
    auto set = [&](Action a, std::optional<Key> k1, std::optional<Key> k2, PadControl p) {
        keys[size_t(a)] = {k1, k2};
        pads[size_t(a)] = p;
    };
    set(Action::Throttle, Key::Up, Key::W, PadControl::RightTrigger);
    set(Action::Brake, Key::Down, Key::S, PadControl::LeftTrigger);
    set(Action::SteerLeft, Key::Left, Key::A, PadControl::StickLeft);
    set(Action::SteerRight, Key::Right, Key::D, PadControl::StickRight);
    set(Action::Handbrake, Key::Space, std::nullopt, PadControl::X);
    set(Action::Recover, Key::R, std::nullopt, PadControl::Y);
    set(Action::Pause, Key::P, std::nullopt, PadControl::Start);
    steeringSensitivity = 1;
}

// With the defaults, binding S to Throttle's slot 0 gives Brake's slot 1 the Up key and leaves
// Throttle with S and W. If the target slot was empty, the old holder becomes empty. The target is
// written last because the loop still hands out its old value.
void Controls::bindKey(Action a, int slot, Key key) {
    std::optional<Key>& target = keys[size_t(a)][size_t(slot)];
    for (auto& action : keys)
        for (auto& k : action)
            if (&k != &target && k == key) k = target;  // the old holder takes what this slot had
    target = key;
}

// None is exempt from the swap, as several actions may be without a control at once.
void Controls::bindPad(Action a, PadControl control) {
    for (auto& p : pads)
        if (p == control && control != PadControl::None) p = pads[size_t(a)];
    pads[size_t(a)] = control;
}

bool Controls::keyHeld(Action a, const InputState& in) const {
    for (const auto& k : keys[size_t(a)])
        if (k && in.held.count(*k)) return true;
    return false;
}

float Controls::padValue(Action a, const GamepadInput& pad) const {
    return controlValue(pads[size_t(a)], pad);
}

// Recover and Pause are left out, so their keys give false here.
bool Controls::rides(Key key) const {
    for (Action a :
         {Action::Throttle, Action::Brake, Action::SteerLeft, Action::SteerRight, Action::Handbrake})
        for (const auto& k : keys[size_t(a)])
            if (k == key) return true;
    return false;
}

bool Controls::down(Action a, const InputState& in) const {
    for (const auto& k : keys[size_t(a)])
        if (k && in.downThisFrame.count(*k)) return true;
    PadControl p = pads[size_t(a)];
    return p != PadControl::None && in.padDownThisFrame.count(p) > 0;
}

// An empty slot is written as "-" so that the other key keeps its position when read back.
std::string Controls::keysText(Action a) const {
    std::string out;
    for (const auto& k : keys[size_t(a)]) {
        if (!out.empty()) out += ',';
        out += k ? std::string(keyName(*k)) : "-";
    }
    return out;
}

// Everything is parsed and checked before the first binding changes, so a refusal leaves all
// actions as they were. Success may alter other actions too, through bindKey()'s swap.
bool Controls::setKeysText(Action a, std::string_view text) {
    std::vector<std::string_view> parts;
    // Yields one part more than there are commas, empty ones included: "up,w," makes three and is
    // refused by the count below.
    for (size_t at = 0;;) {
        size_t comma = text.find(',', at);
        parts.push_back(
            text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    if (parts.size() != kKeySlots) return false;
    std::array<std::optional<Key>, kKeySlots> parsed{};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "-") continue;
        auto k = keyNamed(parts[i]);
        if (!k || *k == Key::Escape) return false;  // the back key is never a riding control
        parsed[i] = k;
    }
    // One key cannot fill both slots, but "-,-" passes and clears the action.
    if (parsed[0] && parsed[0] == parsed[1]) return false;
    // Slots are applied in order: "w,-" on a slot pair of Up and W first swaps to W and Up, then
    // the reset drops Up.
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (parsed[i])
            bindKey(a, int(i), *parsed[i]);
        else
            keys[size_t(a)][i].reset();
    }
    return true;
}

std::string_view Controls::padText(Action a) const {
    return padControlName(pads[size_t(a)]);
}

// The name "-" stands for None, so it unbinds the action's control; an unknown name changes
// nothing.
bool Controls::setPadText(Action a, std::string_view text) {
    auto c = padControlNamed(text);
    if (!c) return false;
    bindPad(a, *c);
    return true;
}

std::string_view Controls::actionName(Action a) {
    return kActionNames[size_t(a)];
}

std::string_view Controls::padControlName(PadControl c) {
    return kPads[size_t(c)].name;
}

std::optional<PadControl> Controls::padControlNamed(std::string_view name) {
    for (const PadEntry& e : kPads)
        if (e.name == name) return e.control;
    return std::nullopt;
}

std::string Controls::padControlLabel(PadControl c) {
    return std::string(kPads[size_t(c)].label);
}

}  // namespace platform
