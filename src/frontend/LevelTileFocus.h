// LevelTileFocus: on the level selection, the keyboard and gamepad focus starts on the highest open level,
// the ride a returning player most likely wants. Follows the unlocks made while the screen is up.
#pragma once

#include "platform/Component.h"

class LevelSelection;

class LevelTileFocus : public platform::Component {
public:
    LevelSelection* selection = nullptr;

    void update() override;
};
