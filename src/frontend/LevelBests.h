// LevelBests: the best time and stars of every finished mission, on its level-selection tile. It reads the
// stored bests when the screen starts; a tile of a mission without one shows neither.
#pragma once

#include <array>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform::ui {
class Image;
class Label;
}  // namespace platform::ui

class LevelBests : public platform::Component {
public:
    struct Tile {
        platform::ui::Label* time = nullptr;
        std::array<platform::ui::Image*, 3> stars{};
    };
    std::array<Tile, 15> tiles{};  // element k for level k + 1

    platform::Color earned = platform::Color::rgb(1.0f, 0.84f, 0.25f);
    platform::Color missed = platform::Color::rgb(0.04f, 0.05f, 0.09f, 0.45f);

    void start() override;
};
