/*
 * Translates between keys and their text names by linear search of one constant table, so both
 * directions agree. Labels are derived from the same names and are for display only: keyNamed does
 * not accept "L-SHIFT".
 */
#include "platform/KeyNames.h"

#include <array>
#include <cctype>

namespace platform {

namespace {

// Row order is free, since lookups compare keys. A key added to the enum without a row here still
// compiles: the last row is then zero-filled, pairing Key::Escape with an empty name.
constexpr std::array<std::pair<Key, std::string_view>, size_t(Key::Count)> kNames{{
    {Key::Escape, "escape"},
    {Key::Enter, "enter"},
    {Key::Space, "space"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::W, "w"},
    {Key::A, "a"},
    {Key::S, "s"},
    {Key::D, "d"},
    {Key::R, "r"},
    {Key::P, "p"},
    {Key::F11, "f11"},
    {Key::Tab, "tab"},
    {Key::BackTab, "shift-tab"},
    {Key::B, "b"},
    {Key::C, "c"},
    {Key::E, "e"},
    {Key::F, "f"},
    {Key::G, "g"},
    {Key::H, "h"},
    {Key::I, "i"},
    {Key::J, "j"},
    {Key::K, "k"},
    {Key::L, "l"},
    {Key::M, "m"},
    {Key::N, "n"},
    {Key::O, "o"},
    {Key::Q, "q"},
    {Key::T, "t"},
    {Key::U, "u"},
    {Key::V, "v"},
    {Key::X, "x"},
    {Key::Y, "y"},
    {Key::Z, "z"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::LeftShift, "left-shift"},
    {Key::RightShift, "right-shift"},
    {Key::LeftCtrl, "left-ctrl"},
    {Key::RightCtrl, "right-ctrl"},
    {Key::LeftAlt, "left-alt"},
    {Key::RightAlt, "right-alt"},
    {Key::Backspace, "backspace"},
}};

}  // namespace

std::string_view keyName(Key key) {
    for (auto& [k, name] : kNames)
        if (k == key) return name;
    // Reached for Key::Count, which has no row.
    return "";
}

std::optional<Key> keyNamed(std::string_view name) {
    // One-way alias: keyName gives "escape" for this key.
    if (name == "back") return Key::Escape;
    // The match is exact and case-sensitive, so "W" finds nothing.
    for (auto& [k, n] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

std::string keyLabel(Key key) {
    std::string s(keyName(key));
    // The hyphen in the prefix spares the arrow key: "left-shift" ends as "L-SHIFT", "left" as
    // "LEFT".
    if (s.starts_with("left-")) s = "l-" + s.substr(5);
    if (s.starts_with("right-")) s = "r-" + s.substr(6);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace platform
