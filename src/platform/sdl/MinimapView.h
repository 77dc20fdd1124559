// MinimapView: draws the minimap into the UI element named "MiniMap": the streets of the road network around
// the motorbike, heading up, the route to the active target along them, the stops, the bike in the middle and
// the markers of the registered map items (the active task target stands out; off the map, an edge chevron
// pointing its way with its distance). Every kind has a shape of its own as well as a colour, so none is told
// apart by colour alone: the bike an arrowhead, the target a diamond with a dark centre, stops small squares,
// other items discs, the route a band with chevrons pointing the way. Each has a dark rim; the high-contrast
// palette (Accessibility::highContrast) darkens the ground, strengthens the colours and thickens the rims.
#pragma once

#include <vector>

#include "platform/Math.h"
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
    float routeWidth = 7.5f;   // metres: narrower than a street, so the street shows on both sides

    struct Palette {
        Color ground, street, bike, target, stop, rim;
        Color chevron;  // the marks along the route
        float rimGrow;  // a marker's rim is the marker grown by this factor
        bool routeRim;  // the route gets a rim of its own
    };
    static const Palette& palette(bool highContrast);

    // UiRenderer extension: draws when `element` is the minimap panel; `writer` draws the texts.
    bool draw(GameObject& element, const ui::Rect& pixels, Painter& painter, UiRenderer* writer = nullptr);

private:
    static void edgeChevron(Painter& p, UiRenderer* writer, const Palette& pal, Vec2 at, Vec2 out,
                            float metresAway, float mapSize);
    static void route(Painter& p, const Palette& pal, const std::vector<Vec2>& points, float width, Color c);
};

}  // namespace platform::sdl
