// RoutePlanner: keeps a route on the road graph from someone on the move to a target: planned with the
// graph's A* (fastest by each road's speed), kept while they follow it, and planned again when the target
// changes or when they leave it (further than offRouteMetres from it, a wrong turn at a junction). The guides
// on the screen and the map share one planner; a driver could follow the same route.
#pragma once

#include "platform/Math.h"
#include "platform/ai/Route.h"

namespace platform {

class RoadGraph;

class RoutePlanner {
public:
    float offRouteMetres = 12;  // beyond this from the route, it is planned again
    float targetMovedMetres = 1;

    // Follows the rider at `position` heading `heading` towards `target`; plans when needed.
    void update(const RoadGraph& roads, Vec2 position, Vec2 heading, Vec2 target);
    // Forgets the route (no target now).
    void clear();

    const Route& route() const { return current; }
    bool active() const { return !current.empty(); }
    // Metres along the route the rider has come, and how far is left to its end.
    float progress() const { return along; }
    float remaining() const { return current.length() - along; }
    // How many times a route was planned (tests and figures).
    int plans() const { return planCount; }

private:
    Route current;
    Vec2 goal{0, 0};
    float along = 0;
    int planCount = 0;
};

}  // namespace platform
