// MinimapView: draws the minimap into the UI element named "MiniMap": the streets of the road network around
// the motorbike, heading up, the route to the active target along them, the bike's arrow in the middle and
// the markers of the registered map items (the active task target bright; off the map, an edge chevron
// pointing its way with its distance).
#pragma once

#include "platform/ui/RectTransform.h"

namespace platform {
class GameObject;
}

namespace platform::render {
class Painter;
class UiRenderer;
}  // namespace platform::render

namespace platform::sdl {

using render::Painter;
using render::UiRenderer;

class MinimapView {
public:
    static constexpr const char* kElementName = "MiniMap";
    float metresAcross = 260;  // map height in world metres
    float routeWidth = 4.5f;   // metres: narrower than a street, so the street shows on both sides

    // UiRenderer extension: draws when `element` is the minimap panel; `writer` draws the texts.
    bool draw(GameObject& element, const ui::Rect& pixels, Painter& painter, UiRenderer* writer = nullptr);

private:
    static void edgeChevron(Painter& p, UiRenderer* writer, Vec2 at, Vec2 out, float metresAway,
                            float mapSize);
};

}  // namespace platform::sdl
