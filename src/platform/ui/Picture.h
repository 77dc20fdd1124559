// Picture: an image a UI Image shows — decoded RGBA pixels (a downloaded icon) or a named built-in picture
// that the renderer draws itself (toggle icons, lock overlays). Shared and immutable once made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform::ui {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

struct Picture {
    std::string name;                      // built-in picture name, or a label for decoded pixels
    std::shared_ptr<const Pixels> pixels;  // null for a built-in picture
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    static std::shared_ptr<const Picture> named(const std::string& name) {
        auto p = std::make_shared<Picture>();
        p->name = name;
        return p;
    }
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace platform::ui
