/*
 * Reduces a circle or a turned rectangle to one outside distance, so the list test makes the same
 * comparison for either shape.
 */
#include "platform/ai/KeepOut.h"

#include <algorithm>
#include <cmath>

namespace platform {

float KeepOut::distance(Vec2 p) const {
    Vec2 d = p - centre;
    if (halfExtents.x <= 0 && halfExtents.y <= 0) return std::max(0.f, glm::length(d) - radius);
    Vec2 across(axis.y, -axis.x);
    Vec2 local(std::abs(glm::dot(d, axis)), std::abs(glm::dot(d, across)));
    // Negative parts become 0, so points inside fail clearOf even with radius 0.
    return glm::length(glm::max(local - halfExtents, Vec2(0)));
}

bool clearOf(const std::vector<KeepOut>& zones, Vec2 p, float radius) {
    return std::all_of(zones.begin(), zones.end(), [&](const KeepOut& z) { return z.distance(p) > radius; });
}

}  // namespace platform
