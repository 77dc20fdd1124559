#include "platform/GamepadButtons.h"

#include <array>
#include <utility>

namespace platform {

namespace {

struct Entry {
    PadButton button;
    std::string_view name;
    std::optional<Key> key;
};

constexpr std::array<Entry, 14> kTable{{
    {PadButton::A, "a", Key::Enter},
    {PadButton::B, "b", Key::Escape},
    {PadButton::X, "x", std::nullopt},
    {PadButton::Y, "y", std::nullopt},
    {PadButton::Back, "back", Key::Escape},
    {PadButton::Start, "start", Key::P},
    {PadButton::DpadUp, "up", Key::Up},
    {PadButton::DpadDown, "down", Key::Down},
    {PadButton::DpadLeft, "left", Key::Left},
    {PadButton::DpadRight, "right", Key::Right},
    {PadButton::StickUp, "stick-up", Key::Up},
    {PadButton::StickDown, "stick-down", Key::Down},
    {PadButton::StickLeft, "stick-left", Key::Left},
    {PadButton::StickRight, "stick-right", Key::Right},
}};

}  // namespace

std::optional<Key> keyForPadButton(PadButton button) {
    for (const Entry& e : kTable)
        if (e.button == button) return e.key;
    return std::nullopt;
}

std::optional<PadButton> padButtonNamed(std::string_view name) {
    for (const Entry& e : kTable)
        if (e.name == name) return e.button;
    return std::nullopt;
}

}  // namespace platform
