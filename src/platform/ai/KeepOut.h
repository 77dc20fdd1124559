// KeepOut: ground that moving things must stay off, as circles and turned rectangles in world x/z. Ambient
// drivers and walkers test their footprint (a circle) against a list of these before they plan a way.
#pragma once

#include <vector>

#include "platform/Math.h"

namespace platform {

struct KeepOut {
    Vec2 centre{0, 0};
    float radius = 0;        // a circle when halfExtents is zero
    Vec2 halfExtents{0, 0};  // a rectangle's half sides along `axis` and across it
    Vec2 axis{1, 0};         // unit direction of the rectangle's first side

    static KeepOut circle(Vec2 centre, float radius) { return {centre, radius, {0, 0}, {1, 0}}; }
    static KeepOut rectangle(Vec2 centre, Vec2 halfExtents, Vec2 axis) {
        return {centre, 0, halfExtents, glm::normalize(axis)};
    }

    // Metres from p to the zone's edge (0 inside).
    float distance(Vec2 p) const;
};

// Whether a circle of `radius` at p stays clear of every zone.
bool clearOf(const std::vector<KeepOut>& zones, Vec2 p, float radius);

}  // namespace platform
