/*
 * Answers three lookups over one constant table: button to menu key, button to riding control, and
 * script name to button. Each scans the rows in order and returns the first match, or an empty
 * answer when no row fits.
 */
#include "platform/GamepadButtons.h"

#include <array>
#include <utility>

namespace platform {

namespace {

struct Entry {
    PadButton button;
    std::string_view name;
    // Empty where the button has no menu key. Keys repeat, as B and Back both give Escape, so a
    // key does not identify one button.
    std::optional<Key> key;
    PadControl control;
};

// Start stands for no key: the pause reads it as a riding control (Controls), so it can be remapped.
constexpr std::array<Entry, 16> kTable{{
    {PadButton::A, "a", Key::Enter, PadControl::A},
    {PadButton::B, "b", Key::Escape, PadControl::B},
    {PadButton::X, "x", std::nullopt, PadControl::X},
    {PadButton::Y, "y", std::nullopt, PadControl::Y},
    {PadButton::Back, "back", Key::Escape, PadControl::Back},
    {PadButton::Start, "start", std::nullopt, PadControl::Start},
    {PadButton::LeftShoulder, "left-shoulder", std::nullopt, PadControl::LeftShoulder},
    {PadButton::RightShoulder, "right-shoulder", std::nullopt, PadControl::RightShoulder},
    {PadButton::DpadUp, "up", Key::Up, PadControl::DpadUp},
    {PadButton::DpadDown, "down", Key::Down, PadControl::DpadDown},
    {PadButton::DpadLeft, "left", Key::Left, PadControl::DpadLeft},
    {PadButton::DpadRight, "right", Key::Right, PadControl::DpadRight},
    {PadButton::StickUp, "stick-up", Key::Up, PadControl::None},
    {PadButton::StickDown, "stick-down", Key::Down, PadControl::None},
    {PadButton::StickLeft, "stick-left", Key::Left, PadControl::StickLeft},
    {PadButton::StickRight, "stick-right", Key::Right, PadControl::StickRight},
}};

}  // namespace

std::optional<Key> keyForPadButton(PadButton button) {
    for (const Entry& e : kTable)
        if (e.button == button) return e.key;
    return std::nullopt;
}

PadControl padControlFor(PadButton button) {
    for (const Entry& e : kTable)
        if (e.button == button) return e.control;
    // The same value stands in the StickUp and StickDown rows, so a caller cannot tell those from
    // a missing row.
    return PadControl::None;
}

// The match is exact and case-sensitive: "stick-up" gives StickUp, while "Stick-Up" gives nullopt.
std::optional<PadButton> padButtonNamed(std::string_view name) {
    for (const Entry& e : kTable)
        if (e.name == name) return e.button;
    return std::nullopt;
}

}  // namespace platform
