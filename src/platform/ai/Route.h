// Route: a way through the streets as a polyline in world x/z, measured along its length. Planned on the road
// graph (RoutePlanner), drawn by the minimap and the road ribbon, and followable by any driver.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace platform {

class Route {
public:
    Route() = default;
    explicit Route(std::vector<Vec2> points);

    const std::vector<Vec2>& points() const { return pts; }
    bool empty() const { return pts.size() < 2; }
    // Metres from the first point to the last, along the route.
    float length() const { return cumulative.empty() ? 0 : cumulative.back(); }

    // The nearest place on the route to a point: how far along it lies, how far off the point is.
    struct Place {
        float along = 0;
        float offset = 1e30f;
        Vec2 point{0, 0};
    };
    Place locate(Vec2 p) const;
    // As locate, but among places equally near, the one closest to `along` wins (a route that comes back
    // along the same street is not mistaken for its other half).
    Place locateNear(Vec2 p, float along) const;
    // The point and the direction of travel `along` metres from the start (clamped to the route).
    Vec2 pointAt(float along) const;
    Vec2 directionAt(float along) const;
    // The stretch between two distances along the route: its end points and every corner between them.
    std::vector<Vec2> between(float from, float to) const;

private:
    std::vector<Vec2> pts;
    std::vector<float> cumulative;  // metres to each point
    int segmentAt(float along) const;
};

}  // namespace platform
