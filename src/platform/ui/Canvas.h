// Canvas: root of a UI tree. Its children with RectTransforms are drawn after the 3D pass in hierarchy order;
// later siblings draw on top and take pointer presses first.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform::ui {

inline constexpr float kReferenceHeight = 1080.f;
inline constexpr float kReferenceWidth = 1920.f;

class Canvas : public Component {
public:
    int sortOrder = 0;  // canvases with higher order draw on top

    // The window size in pixels, set by the window backend (1920x1080 headless).
    static void setScreenSize(int width, int height);
    static Vec2 screenSize();
    // Canvas size in reference units: 1080 high, as wide as the window's aspect makes it.
    static Vec2 size();
    // Pixels per reference unit on this screen.
    static float scale();
};

}  // namespace platform::ui
