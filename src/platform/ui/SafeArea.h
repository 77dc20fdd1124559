// SafeArea: stretches its object over the canvas less the strip the ad network's banner takes (top or
// bottom), so the HUD anchored inside it never sits under the banner, whatever the window's size and aspect.
// The area is the network's own report (AdNetwork::bannerArea), refreshed every frame, paused or not.
#pragma once

#include "platform/Component.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

class SafeArea : public Component {
public:
    float margin = 12;  // reference pixels kept clear between the banner and the HUD

    void awake() override { apply(); }
    void update() override { apply(); }
    // Lays the object out now against the current banner area.
    void apply();
    // The canvas rectangle that no ad covers, on the current screen.
    static Rect current(float margin = 0);
};

}  // namespace platform::ui
