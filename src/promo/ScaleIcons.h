// ScaleIcons: sizes and places a world-space object against the main camera's view each time it is shown:
// scale 180 times the camera's orthographic size, x at the screen's left edge (y and z stay).
#pragma once

#include "platform/Component.h"

class ScaleIcons : public platform::Component {
public:
    void onEnable() override;
};
