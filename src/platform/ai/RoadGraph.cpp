/*
 * Keeps the streets as append-only node and edge lists joined by index, and answers geometric and
 * routing questions by scanning them. Lanes are not stored: lanes() derives them from the road
 * axes on each call, and nearestLane() measures against that result. route() projects both ends
 * onto their nearest axes, adds them to the graph as two temporary nodes and searches the directed
 * stretches between nodes. Edge indices passed in must be ones that addEdge() returned.
 */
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

// Clamping t keeps the result between the two ends, and a segment of no length yields `a` instead
// of dividing by zero.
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
    // The lane count is raised to at least 1 because laneWidth() divides by it.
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
            // Lane 0 lies next to the axis: a 10 m road with two lanes each way has w = 2.5, so
            // the offsets are 1.25 and 3.75.
            float off = w * (float(k) + 0.5f);
            out.push_back({a + rightOf(d) * off, b + rightOf(d) * off, i});
            // Swapping the ends and negating d puts this lane on the right of its own direction,
            // which is the other side of the axis.
            out.push_back({b + rightOf(-d) * off, a + rightOf(-d) * off, i});
        }
    }
    return out;
}

// Without edges the result keeps edge -1 and distance 1e30, so check `edge` before indexing with
// it.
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

// The penalty only steers the choice; the distance returned is the real one. A lane 2 m away
// against the heading scores 5 and loses to one 4 m away along it. A zero heading penalises no
// lane.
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
        // Both are measured from the extended start a2, so a 10 m wide road counts as paved from 5
        // m before node a to 5 m past node b, before `margin` is added.
        float along = glm::dot(ap, d), across = std::abs(glm::dot(ap, rightOf(d)));
        if (along >= -margin && along <= glm::length(b2 - a2) + margin && across <= e.width * 0.5f + margin)
            return true;
    }
    return false;
}

// Two roads between the same junctions list that neighbour twice.
std::vector<int> RoadGraph::neighbours(int node) const {
    std::vector<int> out;
    for (const Edge& e : edgeList) {
        if (e.a == node) out.push_back(e.b);
        if (e.b == node) out.push_back(e.a);
    }
    return out;
}

// Floods outward from node 0 and then checks that every node was reached; marking nodes when
// pushed keeps loops from running forever. An empty graph counts as connected.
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

// A* in seconds whose states are arcs, not nodes, since the price of leaving a junction depends on
// the arc that led there. Without roads, or when no chain of roads joins the two ends, the answer
// is the straight line from p to q.
std::vector<Vec2> RoadGraph::route(Vec2 p, Vec2 heading, Vec2 q, float uTurnSeconds,
                                   float turnSeconds) const {
    if (edgeList.empty()) return {p, q};
    RoadPoint s = nearestOnAxis(p), g = nearestOnAxis(q);
    float maxSpeed = 1;
    // The fastest speed anywhere divides the straight-line distance in h(), so the estimate never
    // exceeds the true remaining time.
    for (const Edge& e : edgeList) maxSpeed = std::max(maxSpeed, e.speed);
    if (glm::length(heading) > 1e-4f) heading = glm::normalize(heading);

    // Graph nodes 0..n-1, then the start S = n and the goal G = n + 1. The search runs over directed arcs
    // (where it came from matters once a turn costs time); each arc's state is "arrived at `to` along it".
    const int n = int(nodeList.size()), S = n, G = n + 1;
    auto position = [&](int i) { return i == S ? s.point : i == G ? g.point : nodeList[i].position; };
    struct Arc {
        int from, to;
        float cost;
    };
    std::vector<Arc> arcs;
    std::vector<std::vector<int>> out(n + 2);
    auto addArc = [&](int a, int b, float cost) {
        out[a].push_back(int(arcs.size()));
        arcs.push_back({a, b, cost});
    };
    for (int i = 0; i < int(edgeList.size()); ++i) {
        const Edge& e = edgeList[i];
        float c = edgeLength(i) / e.speed;
        addArc(e.a, e.b, c);
        addArc(e.b, e.a, c);
    }
    auto startArc = [&](int to, Vec2 target, float speed) {
        Vec2 d = target - s.point;
        float len = glm::length(d);
        float cost = len / speed;
        // Below -0.3 the way lies more than about 107 degrees off the heading, which counts as
        // turning round. The length test avoids dividing by nearly nothing when the start sits on
        // a junction; a zero heading gives 0 and costs nothing extra.
        if (len > 0.5f && glm::dot(d / len, heading) < -0.3f) cost += uTurnSeconds;
        addArc(S, to, cost);
    };
    const Edge& se = edgeList[s.edge];
    const Edge& ge = edgeList[g.edge];
    startArc(se.a, nodeList[se.a].position, se.speed);
    startArc(se.b, nodeList[se.b].position, se.speed);
    addArc(ge.a, G, glm::length(g.point - nodeList[ge.a].position) / ge.speed);
    addArc(ge.b, G, glm::length(g.point - nodeList[ge.b].position) / ge.speed);
    // On a shared road the goal can be reached directly; without this arc the route would have to
    // go through one of the road's junctions first.
    if (s.edge == g.edge) startArc(G, g.point, se.speed);

    auto direction = [&](const Arc& a) {
        Vec2 d = position(a.to) - position(a.from);
        float len = glm::length(d);
        return len > 1e-3f ? d / len : Vec2(0);
    };
    // Leaving a junction on another street than the one it came in on costs `turnSeconds` (slowing for the
    // corner and picking up speed again), so of two routes alike in length the one with fewer corners wins.
    auto turnCost = [&](int in, int outArc) {
        if (in < 0 || turnSeconds <= 0) return 0.f;
        Vec2 a = direction(arcs[in]), b = direction(arcs[outArc]);
        if (glm::length(a) == 0 || glm::length(b) == 0) return 0.f;
        // 0.87 is the cosine of about 30 degrees, so a gentle bend is free while a right-angled
        // corner (0) or doubling back (-1) costs the full `turnSeconds`.
        return glm::dot(a, b) < 0.87f ? turnSeconds : 0.f;
    };

    const int m = int(arcs.size());
    // cost[a] is the time to reach the end of arc a, that arc included; from[a] is the arc before
    // it, and stays -1 for arcs leaving S.
    std::vector<float> cost(m, 1e30f);
    std::vector<int> from(m, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    auto h = [&](int node) { return glm::length(position(node) - g.point) / maxSpeed; };
    for (int a : out[S]) {
        cost[a] = arcs[a].cost;
        open.push({cost[a] + h(arcs[a].to), a});
    }
    int reached = -1;
    while (!open.empty()) {
        auto [f, a] = open.top();
        open.pop();
        // An arc is pushed again when a cheaper way to it turns up, and its old entry stays
        // queued. One pushed at 12 s and improved to 9 s is skipped when the 12 comes out; the
        // small tolerance absorbs rounding from adding and subtracting h.
        if (f - h(arcs[a].to) > cost[a] + 1e-4f) continue;  // stale entry
        // The queue yields the smallest estimate first and h is 0 at G, so the first arc popped
        // that ends at G is the cheapest.
        if (arcs[a].to == G) {
            reached = a;
            break;
        }
        for (int b : out[arcs[a].to]) {
            // The last stretch to G is exempt from the turn cost, even when it leaves the junction
            // round a corner.
            float c = cost[a] + arcs[b].cost + (arcs[b].to == G ? 0.f : turnCost(a, b));
            if (c < cost[b]) {
                cost[b] = c;
                from[b] = a;
                open.push({c + h(arcs[b].to), b});
            }
        }
    }
    if (reached < 0) return {p, q};
    std::vector<Vec2> path;
    // Walks back from the goal, adding each arc's end; the first arc also adds its start S, which
    // no other arc ends at.
    for (int a = reached; a >= 0; a = from[a]) {
        path.push_back(position(arcs[a].to));
        if (from[a] < 0) path.push_back(position(arcs[a].from));
    }
    std::reverse(path.begin(), path.end());
    // Drop points that coincide (a start or goal projected onto a junction).
    std::vector<Vec2> result;
    for (Vec2 v : path)
        if (result.empty() || glm::length(v - result.back()) > 0.05f) result.push_back(v);
    // Route::empty() holds below two points, and RoutePlanner would then plan again on each
    // update.
    if (result.size() < 2) result.push_back(g.point);  // already there: a path of one stretch, however short
    return result;
}

}  // namespace platform
