// LaneTraffic: ambient vehicles that drive a road graph in their lanes (right-hand traffic). Each vehicle
// follows one lane centreline to the next junction, comes to rest at the stop line, gives way to whoever
// came to rest there first, crosses on a curve into the lane it chose (straight on more often than turning,
// round only where nothing else is open) and keeps a gap to whatever is ahead of it, obstacles included.
// One vehicle at a time holds a junction, and only once its way out has room, so queues never lock it.
//
// Keep-out zones close every lane stretch and junction curve a vehicle's footprint (a circle of
// `Config::clearance`) would touch, and then every lane that only leads into closed ones: no vehicle is ever
// placed on, or turns into, a closed lane, so none ever enters a zone.
//
// A plain simulation with no scene objects: whoever owns it steps it with the scaled frame time (so it stands
// still at time scale 0), passes the obstacles (the player), and reads the poses back.
//
// Contents: configuration, vehicles, the lane network with its closed parts, stepping.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/ai/KeepOut.h"
#include "platform/ai/RoadGraph.h"

namespace platform {

class LaneTraffic {
public:
    struct Config {
        float clearance = 2.6f;    // footprint radius kept off the zones: half the largest vehicle's diagonal
        float stopSeconds = 0.6f;  // at rest at a stop line before a vehicle may cross
        float gap = 2.5f;          // metres kept to the vehicle or obstacle ahead
        float accel = 2.5f;        // m/s² when pulling away
        float decel = 6.f;         // m/s² it plans its stops with
        float turnSpeed = 5.f;     // m/s round a corner
        float lookAhead = 30.f;    // metres of its way it watches for obstacles
        std::uint32_t seed = 1;    // the vehicles' choices repeat run for run
    };
    // Something vehicles must not drive into (the player): they stop short of it and stand while it stays.
    struct Obstacle {
        Vec2 position{0, 0};
        float radius = 1;
    };
    struct Vehicle {
        float length = 4.2f;
        float width = 1.8f;
        float cruise = 11.f;  // m/s it likes on an open road (never faster than the road's speed)
        // Read after each step:
        Vec2 position{0, 0};
        Vec2 heading{0, 1};
        float speed = 0;
        float heldFor = 0;  // seconds it has stood because of an obstacle
        bool atStopLine = false;
    };

    LaneTraffic(std::shared_ptr<const RoadGraph> roads, std::vector<KeepOut> zones, Config config);

    // Places a vehicle of this kind on an open lane, clear of other vehicles and more than `avoidRadius` from
    // `avoid` (where the player is); returns its index, or -1 when no place was found.
    int spawn(const Vehicle& kind, Vec2 avoid, float avoidRadius);
    // Moves vehicle `i` to an open lane between `nearest` and `furthest` metres from `around` and not ahead
    // of `facing` (out of the player's sight, to keep the traffic where the player is); false when no place
    // was found, and it stays.
    bool relocate(int i, Vec2 around, float nearest, float furthest, Vec2 facing);
    // Moves every vehicle by `dt` seconds (0: nothing moves).
    void step(float dt, const std::vector<Obstacle>& obstacles);

    const std::vector<Vehicle>& vehicles() const { return cars; }
    const std::vector<KeepOut>& zones() const { return keepOut; }
    // Lanes a vehicle may drive (each lane of each direction of each road counts once), of all there are.
    int openLanes() const;
    int allLanes() const { return int(lanes.size()); }
    // The vehicle holding junction `node`, or -1.
    int junctionHolder(int node) const { return holder[size_t(node)]; }

private:
    struct Lane {
        int edge = 0, from = 0, to = 0, k = 0;
        Vec2 start{0, 0}, dir{1, 0};       // centreline through the junction centres' offsets
        float length = 0;                  // node to node
        float trimStart = 0, trimEnd = 0;  // metres inside the junctions at either end
        bool open = false;                 // clear of every zone
        bool usable = false;               // open and leading into usable lanes
        std::vector<int> moves;            // indices into `moves`, from this lane's end
        Vec2 at(float s) const { return start + dir * s; }
        float stopAt(float halfLength) const { return length - trimEnd - halfLength - 0.3f; }
    };
    struct Move {
        int from = 0, to = 0;  // lanes
        bool uTurn = false, turn = false;
        std::vector<Vec2> path;    // through the junction
        std::vector<float> along;  // metres to each path point
        bool open = false;
        float length() const { return along.back(); }
    };
    struct State {
        int lane = -1;
        float s = 0;    // metres along the lane, or along the move while crossing
        int move = -1;  // the chosen way out of this lane
        bool crossing = false;
        bool granted = false;  // holds the junction ahead or under it
        int held = -1;         // junction node it holds
        float restFor = 0;
        double restSince = 0;
    };

    void buildLanes();
    void closeLanes();
    int chooseMove(int lane);
    Vec2 movePoint(const Move& m, float s, Vec2* dir) const;
    float freeAhead(int i, const std::vector<Obstacle>& obstacles, bool& byObstacle) const;
    bool exitHasRoom(int i) const;
    bool junctionClear(int i, const std::vector<Obstacle>& obstacles) const;
    void tryGrant(const std::vector<Obstacle>& obstacles);
    void place(int i);
    // A free place on an open lane for a vehicle of `length` that `accept` takes; false after many tries.
    bool findPlace(float length, int self, const std::function<bool(Vec2)>& accept, int& lane, float& s);
    float uniform();

    std::shared_ptr<const RoadGraph> graph;
    std::vector<KeepOut> keepOut;
    Config cfg;
    std::vector<Lane> lanes;
    std::vector<Move> moves;
    std::vector<Vehicle> cars;
    std::vector<State> states;
    std::vector<int> holder;  // per node
    std::uint32_t rng;
    double clock = 0;
};

}  // namespace platform
