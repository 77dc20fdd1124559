#include "platform/ai/RoadGraph.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <queue>

namespace platform {

namespace {

Vec2 rightOf(Vec2 d) {
    return {d.y, -d.x};
}  // +Z forward has +X on its right

struct Projection {
    float t;
    Vec2 point;
    float distance;
};

Projection project(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    Vec2 q = a + ab * t;
    return {t, q, glm::length(p - q)};
}

}  // namespace

int RoadGraph::addNode(Vec2 position) {
    nodeList.push_back({position});
    return int(nodeList.size()) - 1;
}

int RoadGraph::addEdge(int a, int b, float width, int lanesEachWay, float speed) {
    assert(a >= 0 && b >= 0 && a < int(nodeList.size()) && b < int(nodeList.size()) && a != b &&
           "a road joins two different existing junctions");
    edgeList.push_back({a, b, width, std::max(lanesEachWay, 1), speed});
    return int(edgeList.size()) - 1;
}

float RoadGraph::edgeLength(int edge) const {
    const Edge& e = edgeList[edge];
    return glm::length(nodeList[e.b].position - nodeList[e.a].position);
}

float RoadGraph::laneWidth(int edge) const {
    const Edge& e = edgeList[edge];
    return e.width / float(2 * e.lanesEachWay);
}

std::vector<RoadGraph::Lane> RoadGraph::lanes() const {
    std::vector<Lane> out;
    for (int i = 0; i < int(edgeList.size()); ++i) {
        const Edge& e = edgeList[i];
        Vec2 a = nodeList[e.a].position, b = nodeList[e.b].position;
        Vec2 d = glm::normalize(b - a);
        float w = laneWidth(i);
        for (int k = 0; k < e.lanesEachWay; ++k) {
            float off = w * (float(k) + 0.5f);
            out.push_back({a + rightOf(d) * off, b + rightOf(d) * off, i});
            out.push_back({b + rightOf(-d) * off, a + rightOf(-d) * off, i});
        }
    }
    return out;
}

RoadGraph::RoadPoint RoadGraph::nearestOnAxis(Vec2 p) const {
    RoadPoint best;
    for (int i = 0; i < int(edgeList.size()); ++i) {
        const Edge& e = edgeList[i];
        Vec2 a = nodeList[e.a].position, b = nodeList[e.b].position;
        Projection pr = project(p, a, b);
        if (pr.distance < best.distance) best = {i, pr.t, pr.point, glm::normalize(b - a), pr.distance};
    }
    return best;
}

RoadGraph::RoadPoint RoadGraph::nearestLane(Vec2 p, Vec2 heading) const {
    RoadPoint best;
    float bestScore = 1e30f;
    auto lanesNow = lanes();
    for (const Lane& lane : lanesNow) {
        Projection pr = project(p, lane.from, lane.to);
        Vec2 d = glm::normalize(lane.to - lane.from);
        // A lane running against the heading counts as a few metres further away.
        float score = pr.distance + (glm::dot(d, heading) < 0 ? 3.f : 0.f);
        if (score < bestScore) {
            bestScore = score;
            best = {lane.edge, pr.t, pr.point, d, pr.distance};
        }
    }
    return best;
}

bool RoadGraph::onRoad(Vec2 p, float margin) const {
    for (int i = 0; i < int(edgeList.size()); ++i) {
        const Edge& e = edgeList[i];
        Vec2 a = nodeList[e.a].position, b = nodeList[e.b].position;
        Vec2 d = glm::normalize(b - a);
        // Extend by half a width so that the square of a junction is paved too.
        Vec2 a2 = a - d * (e.width * 0.5f), b2 = b + d * (e.width * 0.5f);
        Vec2 ap = p - a2;
        float along = glm::dot(ap, d), across = std::abs(glm::dot(ap, rightOf(d)));
        if (along >= -margin && along <= glm::length(b2 - a2) + margin && across <= e.width * 0.5f + margin)
            return true;
    }
    return false;
}

std::vector<int> RoadGraph::neighbours(int node) const {
    std::vector<int> out;
    for (const Edge& e : edgeList) {
        if (e.a == node) out.push_back(e.b);
        if (e.b == node) out.push_back(e.a);
    }
    return out;
}

bool RoadGraph::connected() const {
    if (nodeList.empty()) return true;
    std::vector<bool> seen(nodeList.size());
    std::vector<int> stack{0};
    seen[0] = true;
    while (!stack.empty()) {
        int n = stack.back();
        stack.pop_back();
        for (int m : neighbours(n))
            if (!seen[m]) {
                seen[m] = true;
                stack.push_back(m);
            }
    }
    return std::all_of(seen.begin(), seen.end(), [](bool b) { return b; });
}

std::vector<Vec2> RoadGraph::route(Vec2 p, Vec2 heading, Vec2 q, float uTurnSeconds) const {
    if (edgeList.empty()) return {p, q};
    RoadPoint s = nearestOnAxis(p), g = nearestOnAxis(q);
    float maxSpeed = 1;
    for (const Edge& e : edgeList) maxSpeed = std::max(maxSpeed, e.speed);
    if (glm::length(heading) > 1e-4f) heading = glm::normalize(heading);

    // Graph nodes 0..n-1, then the start S = n and the goal G = n + 1.
    const int n = int(nodeList.size()), S = n, G = n + 1;
    auto position = [&](int i) { return i == S ? s.point : i == G ? g.point : nodeList[i].position; };
    struct Arc {
        int to;
        float cost;
    };
    std::vector<std::vector<Arc>> arcs(n + 2);
    for (int i = 0; i < int(edgeList.size()); ++i) {
        const Edge& e = edgeList[i];
        float c = edgeLength(i) / e.speed;
        arcs[e.a].push_back({e.b, c});
        arcs[e.b].push_back({e.a, c});
    }
    auto startArc = [&](int to, Vec2 target, float speed) {
        Vec2 d = target - s.point;
        float len = glm::length(d);
        float cost = len / speed;
        if (len > 0.5f && glm::dot(d / len, heading) < -0.3f) cost += uTurnSeconds;
        arcs[S].push_back({to, cost});
    };
    const Edge& se = edgeList[s.edge];
    const Edge& ge = edgeList[g.edge];
    startArc(se.a, nodeList[se.a].position, se.speed);
    startArc(se.b, nodeList[se.b].position, se.speed);
    arcs[ge.a].push_back({G, glm::length(g.point - nodeList[ge.a].position) / ge.speed});
    arcs[ge.b].push_back({G, glm::length(g.point - nodeList[ge.b].position) / ge.speed});
    if (s.edge == g.edge) startArc(G, g.point, se.speed);

    std::vector<float> cost(n + 2, 1e30f);
    std::vector<int> from(n + 2, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    auto h = [&](int i) { return glm::length(position(i) - g.point) / maxSpeed; };
    cost[S] = 0;
    open.push({h(S), S});
    while (!open.empty()) {
        auto [f, i] = open.top();
        open.pop();
        if (i == G) break;
        if (f - h(i) > cost[i] + 1e-4f) continue;  // stale entry
        for (const Arc& arc : arcs[i]) {
            float c = cost[i] + arc.cost;
            if (c < cost[arc.to]) {
                cost[arc.to] = c;
                from[arc.to] = i;
                open.push({c + h(arc.to), arc.to});
            }
        }
    }
    std::vector<Vec2> path;
    if (from[G] < 0) return {p, q};
    for (int i = G; i >= 0; i = from[i]) {
        path.push_back(position(i));
        if (i == S) break;
    }
    std::reverse(path.begin(), path.end());
    // Drop points that coincide (a start or goal projected onto a junction).
    std::vector<Vec2> out;
    for (Vec2 v : path)
        if (out.empty() || glm::length(v - out.back()) > 0.05f) out.push_back(v);
    if (out.size() < 2) out.push_back(g.point);  // already there: a path of one stretch, however short
    return out;
}

}  // namespace platform
