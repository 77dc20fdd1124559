// KeyNames: the one table of key names, for scripts ("key left-shift"), stored control bindings and the
// options panel's labels.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Input.h"

namespace platform {

// Lower-case, one word: "escape", "enter", "up", "w", "1", "left-shift", "shift-tab" ...
std::string_view keyName(Key key);
// The key of a name (as keyName gives it; "back" also names the back key); nullopt for an unknown name.
std::optional<Key> keyNamed(std::string_view name);
// As a player reads it on a key cap: "UP", "W", "SPACE", "L-SHIFT".
std::string keyLabel(Key key);

}  // namespace platform
