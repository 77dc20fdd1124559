/*
 * Each update either follows the current route from the last progress or replaces it.
 */
#include "platform/ai/RoutePlanner.h"

#include "platform/ai/RoadGraph.h"

namespace platform {

void RoutePlanner::update(const RoadGraph& roads, Vec2 position, Vec2 heading, Vec2 target) {
    bool plan = current.empty() || glm::length(target - goal) > targetMovedMetres;
    Route::Place here;
    if (!plan) {
        here = current.locateNear(position, along);
        plan = here.offset > offRouteMetres;
    }
    if (plan) {
        current = Route(roads.route(position, heading, target));
        goal = target;
        ++planCount;
        // The old progress belongs to the replaced route, so no hint is used.
        here = current.locate(position);
    }
    along = here.along;
}

void RoutePlanner::clear() {
    // An empty route makes the next update() plan, whatever `goal` still holds.
    current = Route();
    along = 0;
}

}  // namespace platform
