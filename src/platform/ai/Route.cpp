/*
 * Measures a polyline by running length: the constructor fills `cumulative` with one entry per
 * point, and the other methods convert between distances along the route and positions through it.
 * The two vectors must stay equally long. Distances passed to the lookups are clamped to the
 * route, and routes of no or one point get fixed answers.
 */
#include "platform/ai/Route.h"

#include <algorithm>
#include <cmath>

namespace platform {

Route::Route(std::vector<Vec2> points) : pts(std::move(points)) {
    cumulative.reserve(pts.size());
    float total = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i) total += glm::length(pts[i] - pts[i - 1]);
        cumulative.push_back(total);
    }
}

Route::Place Route::locate(Vec2 p) const {
    return locateNear(p, -1);
}

// A negative hint switches the along-route term off. With hint 100, a place 1 m off at 100 scores
// 1 and beats one right on the route at 300, which scores 10.
Route::Place Route::locateNear(Vec2 p, float hint) const {
    Place best;
    float bestScore = 1e30f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[i], ab = pts[i + 1] - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
        Vec2 q = a + ab * t;
        float along = cumulative[i] + t * std::sqrt(len2);
        float off = glm::length(p - q);
        // A metre off the route weighs as much as 20 m along it from the hint.
        float score = off + (hint >= 0 ? std::abs(along - hint) * 0.05f : 0.f);
        if (score < bestScore) {
            bestScore = score;
            best = {along, off, q};
        }
    }
    // A single point has no segment to scan; with no points the offset stays 1e30.
    if (pts.size() == 1) best = {0, glm::length(p - pts[0]), pts[0]};
    return best;
}

int Route::segmentAt(float along) const {
    auto it = std::upper_bound(cumulative.begin(), cumulative.end(), along);
    int i = int(it - cumulative.begin()) - 1;
    // With cumulative 0, 10, 25, a distance of 10 starts segment 1, while 25 gives index 2 and is
    // clamped to 1, so i + 1 stays a valid point.
    return std::clamp(i, 0, std::max(0, int(pts.size()) - 2));
}

Vec2 Route::pointAt(float along) const {
    if (pts.empty()) return {0, 0};
    if (pts.size() == 1) return pts[0];
    along = std::clamp(along, 0.f, length());
    int i = segmentAt(along);
    float seg = cumulative[i + 1] - cumulative[i];
    float t = seg > 0 ? (along - cumulative[i]) / seg : 0.f;
    return glm::mix(pts[i], pts[i + 1], t);
}

Vec2 Route::directionAt(float along) const {
    if (pts.size() < 2) return {0, 1};
    int i = segmentAt(std::clamp(along, 0.f, length()));
    // A segment of no length (two equal points) borrows the next one's direction.
    for (int k = i; k + 1 < int(pts.size()); ++k) {
        Vec2 d = pts[k + 1] - pts[k];
        if (glm::length(d) > 1e-4f) return glm::normalize(d);
    }
    return {0, 1};
}

std::vector<Vec2> Route::between(float from, float to) const {
    std::vector<Vec2> out;
    if (pts.empty()) return out;
    from = std::clamp(from, 0.f, length());
    // A `to` before `from` is raised to it, giving two equal points.
    to = std::clamp(to, from, length());
    out.push_back(pointAt(from));
    for (size_t i = 0; i < pts.size(); ++i)
        if (cumulative[i] > from && cumulative[i] < to) out.push_back(pts[i]);
    out.push_back(pointAt(to));
    return out;
}

}  // namespace platform
