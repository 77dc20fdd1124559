// Png: writing screenshots and reading them back (tests check colours in regions of a saved picture).
#pragma once

#include <optional>
#include <string>

#include "platform/ui/Picture.h"

namespace platform::sdl {

class Png {
public:
    // Writes RGBA pixels (rows top to bottom); false and one log line if the file cannot be written.
    static bool save(const ui::Pixels& pixels, const std::string& path);
    static std::optional<ui::Pixels> load(const std::string& path);
};

}  // namespace platform::sdl
