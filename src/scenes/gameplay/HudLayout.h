// HudLayout: the one rule of the riding HUD that anchors cannot express. The countdown box sits at the top
// centre, but never so far right that it runs under the pause button in the top-right corner: on a narrow
// (portrait) window it moves left of centre.
#pragma once

#include "platform/Component.h"

namespace platform::ui {
class RectTransform;
}

namespace scenes::gameplay {

class HudLayout : public platform::Component {
public:
    platform::ui::RectTransform* timerBox = nullptr;  // placed at the top centre
    float keepClearRight = 180;                       // canvas units right of it: the pause button and a gap

    void awake() override { apply(); }
    void update() override { apply(); }
    void apply();
};

}  // namespace scenes::gameplay
