// MinimapView: draws the minimap into the UI element named "MiniMap": the streets of the road network around
// the motorbike, heading up, the bike's arrow in the middle and the markers of the registered map items (the
// active task target bright, pinned to the edge when it lies off the map).
#pragma once

#include "platform/ui/RectTransform.h"

namespace platform {
class GameObject;
}

namespace platform::sdl {

class Painter;

class MinimapView {
public:
    static constexpr const char* kElementName = "MiniMap";
    float metresAcross = 260;  // map height in world metres

    // UiRenderer extension: draws when `element` is the minimap panel.
    bool draw(GameObject& element, const ui::Rect& pixels, Painter& painter);
};

}  // namespace platform::sdl
