// RoadGraph: the street network as data: junction nodes joined by straight two-way roads, each with a width
// and a lane count per direction. The city builds it; the autopilot routes on it, the minimap and the road
// meshes are drawn from it, the bike's reset puts the bike back onto one of its lanes. Coordinates are world
// x/z (y is the street height, the same everywhere).
#pragma once

#include <vector>

#include "platform/Math.h"

namespace platform {

class RoadGraph {
public:
    struct Node {
        Vec2 position;  // world (x, z)
    };
    struct Edge {
        int a = 0, b = 0;
        float width = 10;  // kerb to kerb
        int lanesEachWay = 1;
        float speed = 14;  // m/s the autopilot plans with
    };
    // A directed lane centreline, right-hand traffic.
    struct Lane {
        Vec2 from, to;
        int edge;
    };
    // A point on a road axis or a lane.
    struct RoadPoint {
        int edge = -1;
        float t = 0;  // 0 at node a .. 1 at node b
        Vec2 point{0, 0};
        Vec2 direction{1, 0};  // along the lane (or a -> b on the axis)
        float distance = 1e30f;
    };

    float height = 0;  // world y of the roads (the city's street height)

    int addNode(Vec2 position);
    int addEdge(int a, int b, float width, int lanesEachWay, float speed);
    const std::vector<Node>& nodes() const { return nodeList; }
    const std::vector<Edge>& edges() const { return edgeList; }
    float edgeLength(int edge) const;
    float laneWidth(int edge) const;

    // Every lane centreline (each road gives lanesEachWay lanes per direction).
    std::vector<Lane> lanes() const;
    // Nearest point on any road axis.
    RoadPoint nearestOnAxis(Vec2 p) const;
    // Nearest point on any lane centreline; `heading` breaks ties toward the lane that runs the same way.
    RoadPoint nearestLane(Vec2 p, Vec2 heading) const;
    // Whether p is on the paved road surface (within half a width of an axis, junctions included).
    bool onRoad(Vec2 p, float margin = 0) const;
    // Nodes joined to `node`.
    std::vector<int> neighbours(int node) const;
    bool connected() const;

    // Fastest route (A*, cost in seconds at each road's speed) from p facing `heading` to q, as points on
    // road axes: the projection of p, the junctions passed, the projection of q. Turning round costs
    // `uTurnSeconds`, turning into another street at a junction `turnSeconds`.
    std::vector<Vec2> route(Vec2 p, Vec2 heading, Vec2 q, float uTurnSeconds = 4,
                            float turnSeconds = 3) const;

private:
    std::vector<Node> nodeList;
    std::vector<Edge> edgeList;
};

}  // namespace platform
