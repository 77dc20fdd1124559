/*
 * Moves vehicles along fixed lanes and junction curves, letting one vehicle at a time own a
 * junction. Construction turns the road graph into lanes and moves, then closes those too near a
 * keep-out zone, which needs both lists complete. A step first grants junctions, then takes the
 * vehicles in index order: free distance, speed, advance, release, position. `cars` and `states`
 * share an index, and `holder` keeps the owning vehicle of each node, or -1. Spawning, relocating
 * and route choice draw from one generator, so their call order shapes the outcome.
 */
#include "platform/ai/LaneTraffic.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

Vec2 rightOf(Vec2 d) {
    return {d.y, -d.x};
}  // +Z forward has +X on its right

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

constexpr int kCurvePoints = 13;  // points on a junction curve, ends included
constexpr float kSampleStep = 0.5f;

}  // namespace

// A zero seed becomes 1 because shifts and xors of zero stay zero, and uniform() would then return
// 0 on every draw.
LaneTraffic::LaneTraffic(std::shared_ptr<const RoadGraph> roads, std::vector<KeepOut> zones, Config config)
    : graph(std::move(roads)), keepOut(std::move(zones)), cfg(config), rng(config.seed ? config.seed : 1) {
    assert(graph && "traffic needs a road graph");
    holder.assign(graph->nodes().size(), -1);
    buildLanes();
    closeLanes();
}

float LaneTraffic::uniform() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return float(rng % 100000) / 100000.f;
}

void LaneTraffic::buildLanes() {
    const RoadGraph& g = *graph;
    // How far into a junction a lane's end lies: half the width of the widest road crossing it there.
    auto trim = [&](int node, int edge, Vec2 dir) {
        // The sine of the angle between the roads scales the width: crossing a 10 m road at right
        // angles gives 5.5 m, while a road running straight on adds nothing to the 0.5 m margin.
        float m = 0;
        for (int f = 0; f < int(g.edges().size()); ++f) {
            const auto& e = g.edges()[f];
            if (f == edge || (e.a != node && e.b != node)) continue;
            Vec2 v = glm::normalize(g.nodes()[e.b].position - g.nodes()[e.a].position);
            m = std::max(m, std::abs(cross(dir, v)) * e.width * 0.5f);
        }
        return m + 0.5f;
    };
    for (int e = 0; e < int(g.edges().size()); ++e) {
        const auto& edge = g.edges()[e];
        for (int dir = 0; dir < 2; ++dir) {
            int from = dir ? edge.b : edge.a, to = dir ? edge.a : edge.b;
            Vec2 p = g.nodes()[from].position, q = g.nodes()[to].position;
            Vec2 u = glm::normalize(q - p);
            for (int k = 0; k < edge.lanesEachWay; ++k) {
                Lane l;
                l.edge = e;
                l.from = from;
                l.to = to;
                l.k = k;
                // Lane 0 lies next to the road's axis: with 3 m lanes, k = 0 runs 1.5 m and k = 1
                // runs 4.5 m to the right of it.
                l.start = p + rightOf(u) * (g.laneWidth(e) * (float(k) + 0.5f));
                l.dir = u;
                l.length = glm::length(q - p);
                l.trimStart = trim(from, e, u);
                l.trimEnd = trim(to, e, u);
                lanes.push_back(l);
            }
        }
    }
    for (int i = 0; i < int(lanes.size()); ++i)
        for (int j = 0; j < int(lanes.size()); ++j) {
            const Lane &a = lanes[size_t(i)], &b = lanes[size_t(j)];
            if (b.from != a.to) continue;
            Move m;
            m.from = i;
            m.to = j;
            m.uTurn = b.edge == a.edge;
            // Within about 18 degrees counts as straight on. A lane without a counterpart merges
            // into the outermost one: k = 2 entering a road with two lanes each way takes min(2,
            // 1) = 1.
            bool straight = !m.uTurn && glm::dot(a.dir, b.dir) > 0.95f;
            m.turn = !m.uTurn && !straight;
            // Straight on keeps its lane; round, only from the inner lane into the inner lane.
            if (straight && b.k != std::min(a.k, graph->edges()[size_t(b.edge)].lanesEachWay - 1)) continue;
            if (m.uTurn && (a.k != 0 || b.k != 0)) continue;
            // The curve is a quadratic Bezier from p0 to p2 with control point c. For a turn, c is
            // where the two lane lines cross, so the curve leaves and arrives along the lanes'
            // directions. For a U-turn, c lies ahead of the lane end and the curve reaches half as
            // far: a trim of 5.5 m puts c 8.5 m ahead and the apex at 4.25 m.
            Vec2 p0 = a.at(a.length - a.trimEnd), p2 = b.at(b.trimStart), c = (p0 + p2) * 0.5f;
            if (m.uTurn)
                c += a.dir * (a.trimEnd + 3.f);
            else if (m.turn)
                c = p0 + a.dir * (cross(p2 - p0, b.dir) / cross(a.dir, b.dir));
            for (int n = 0; n < kCurvePoints; ++n) {
                float t = float(n) / float(kCurvePoints - 1);
                Vec2 pt = p0 * (1 - t) * (1 - t) + c * 2.f * t * (1 - t) + p2 * t * t;
                m.along.push_back(m.path.empty() ? 0.f : m.along.back() + glm::length(pt - m.path.back()));
                m.path.push_back(pt);
            }
            lanes[size_t(i)].moves.push_back(int(moves.size()));
            moves.push_back(std::move(m));
        }
}

void LaneTraffic::closeLanes() {
    // Only the zones near a stretch can touch it: each is tested against those within reach of its bounds.
    auto near = [&](Vec2 lo, Vec2 hi) {
        std::vector<KeepOut> out;
        for (const KeepOut& z : keepOut) {
            // The half diagonal covers a rectangle at whatever angle it is turned: half sides of 3
            // and 4 m reach 5 m, plus the clearance.
            float reach = z.radius + glm::length(z.halfExtents) + cfg.clearance;
            Vec2 c = glm::clamp(z.centre, lo, hi);
            if (glm::length(c - z.centre) <= reach) out.push_back(z);
        }
        return out;
    };
    for (Lane& l : lanes) {
        Vec2 a = l.at(l.trimStart), b = l.at(l.length - l.trimEnd);
        std::vector<KeepOut> zones = near(glm::min(a, b), glm::max(a, b));
        l.open = true;
        // Only the part between the junctions is sampled, since the moves cover the rest. The
        // small tolerance keeps rounding in s from dropping the last sample.
        for (float s = l.trimStart; l.open && s <= l.length - l.trimEnd + 1e-3f; s += kSampleStep)
            l.open = clearOf(zones, l.at(s), cfg.clearance);
        l.usable = l.open;
    }
    for (Move& m : moves) {
        Vec2 lo = m.path.front(), hi = m.path.front();
        for (Vec2 p : m.path) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        std::vector<KeepOut> zones = near(lo, hi);
        m.open = true;
        for (Vec2 p : m.path) m.open = m.open && clearOf(zones, p, cfg.clearance);
        // Between the curve's points the chord strays a little; test the middles too.
        for (size_t n = 1; n < m.path.size(); ++n)
            m.open = m.open && clearOf(zones, (m.path[n] + m.path[n - 1]) * 0.5f, cfg.clearance);
    }
    // A lane that leads only into closed ways is a dead end: nobody may drive it either.
    for (bool changed = true; changed;) {
        // Closing one lane can strand the lanes that feed it, so the scan repeats until nothing
        // changes. It must end, because `usable` only goes from true to false here. An open U-turn
        // counts as a way out.
        changed = false;
        for (Lane& l : lanes) {
            if (!l.usable) continue;
            bool out = std::any_of(l.moves.begin(), l.moves.end(), [&](int m) {
                return moves[size_t(m)].open && lanes[size_t(moves[size_t(m)].to)].usable;
            });
            if (!out) {
                l.usable = false;
                changed = true;
            }
        }
    }
}

// Counts lanes left after the dead ends are removed, which can be fewer than those clear of the
// zones.
int LaneTraffic::openLanes() const {
    return int(std::count_if(lanes.begin(), lanes.end(), [](const Lane& l) { return l.usable; }));
}

// Draws an open move by weight: 3 for straight on, 2 for a turn, 0 for a U-turn unless nothing
// else is open. With one straight and one turn, a pick of 3.5 out of 5 passes the straight, leaves
// 0.5 and takes the turn. Returns -1 without an option; closeLanes leaves a lane usable only if it
// has one.
int LaneTraffic::chooseMove(int lane) {
    std::vector<std::pair<int, float>> options;
    bool other = false;
    for (int m : lanes[size_t(lane)].moves) {
        const Move& mv = moves[size_t(m)];
        if (!mv.open || !lanes[size_t(mv.to)].usable) continue;
        other = other || !mv.uTurn;
        options.push_back({m, mv.uTurn ? 0.f : mv.turn ? 2.f : 3.f});
    }
    if (options.empty()) return -1;
    if (!other)
        for (auto& o : options) o.second = 1;
    float total = 0;
    for (auto& o : options) total += o.second;
    float pick = uniform() * total;
    for (auto& o : options) {
        if (pick < o.second) return o.first;
        pick -= o.second;
    }
    // Reached only if rounding leaves the pick beyond the last weight; a U-turn of weight 0 must
    // still not win over another way.
    for (auto& o : options)
        if (o.second > 0) return o.first;
    return options.front().first;
}

// Finds the chord that contains s and interpolates on it; values beyond either end give the end
// point. `dir` may be null, and keeps its old value on a chord too short to have a direction.
Vec2 LaneTraffic::movePoint(const Move& m, float s, Vec2* dir) const {
    size_t n = 1;
    while (n + 1 < m.path.size() && m.along[n] < s) ++n;
    Vec2 a = m.path[n - 1], b = m.path[n];
    float len = m.along[n] - m.along[n - 1];
    float t = len > 1e-4f ? std::clamp((s - m.along[n - 1]) / len, 0.f, 1.f) : 0.f;
    if (dir && glm::length(b - a) > 1e-4f) *dir = glm::normalize(b - a);
    return a + (b - a) * t;
}

// Position and heading derive from the state, so this must follow any change to it. `s` counts
// metres along the curve while crossing, and along the lane otherwise.
void LaneTraffic::place(int i) {
    const State& st = states[size_t(i)];
    Vehicle& v = cars[size_t(i)];
    if (st.crossing) {
        v.position = movePoint(moves[size_t(st.move)], st.s, &v.heading);
    } else {
        const Lane& l = lanes[size_t(st.lane)];
        v.position = l.at(st.s);
        v.heading = l.dir;
    }
}

// Tries up to 200 random spots on usable lanes, keeping a vehicle length from the junction at the
// start and from the stopping point at the end. `lane` and `s` may be overwritten even when it
// returns false, so callers use them only on success.
bool LaneTraffic::findPlace(float length, int self, const std::function<bool(Vec2)>& accept, int& lane,
                            float& s) {
    std::vector<int> usable;
    for (int i = 0; i < int(lanes.size()); ++i)
        if (lanes[size_t(i)].usable) usable.push_back(i);
    if (usable.empty()) return false;
    for (int attempt = 0; attempt < 200; ++attempt) {
        // The modulo keeps the index in range should the float product round up to the size.
        lane = usable[size_t(uniform() * float(usable.size())) % usable.size()];
        const Lane& l = lanes[size_t(lane)];
        float lo = l.trimStart + length, hi = l.stopAt(length * 0.5f) - length;
        if (hi <= lo) continue;
        s = lo + (hi - lo) * uniform();
        Vec2 p = l.at(s);
        if (!accept(p)) continue;
        bool free = true;
        for (int j = 0; j < int(cars.size()); ++j)
            free = free && (j == self || glm::length(cars[size_t(j)].position - p) > length + 8.f);
        if (free) return true;
    }
    return false;
}

// Returns the new vehicle's index, or -1 with nothing added. The car and its state are appended
// together to keep the two lists aligned, and place() needs both.
int LaneTraffic::spawn(const Vehicle& kind, Vec2 avoid, float avoidRadius) {
    int lane = -1;
    float s = 0;
    if (!findPlace(
            kind.length, -1, [&](Vec2 p) { return glm::length(p - avoid) >= avoidRadius; }, lane, s))
        return -1;
    Vehicle v = kind;
    v.speed = 0;
    v.heldFor = 0;
    cars.push_back(v);
    State st;
    st.lane = lane;
    st.s = s;
    st.move = chooseMove(lane);
    states.push_back(st);
    place(int(cars.size()) - 1);
    return int(cars.size()) - 1;
}

bool LaneTraffic::relocate(int i, Vec2 around, float nearest, float furthest, Vec2 facing) {
    Vehicle& v = cars[size_t(i)];
    float len = glm::length(facing);
    Vec2 ahead = len > 1e-4f ? facing / len : Vec2(0);
    int lane = -1;
    float s = 0;
    auto accept = [&](Vec2 p) {
        float d = glm::length(p - around);
        // Accepts spots more than about 78 degrees off `facing`, so to the side or behind. A zero
        // `facing` makes the dot product 0, which leaves the distance limits to decide.
        return d >= nearest && d <= furthest && glm::dot(p - around, ahead) < 0.2f * d;
    };
    if (!findPlace(v.length, i, accept, lane, s)) return false;
    State& st = states[size_t(i)];
    // The junction must be given back before the state is reset: once `held` is lost, nothing
    // would release the node and no other vehicle could be granted it.
    if (st.held >= 0) holder[size_t(st.held)] = -1;
    st = State{};
    st.lane = lane;
    st.s = s;
    st.move = chooseMove(lane);
    v.speed = 0;
    v.heldFor = 0;
    v.atStopLine = false;
    place(i);
    return true;
}

// Returns the metres this vehicle may still move, negative when it is already too close. Stop line
// and cars are measured before obstacles, so `byObstacle` is set only when an obstacle is the
// tightest limit.
float LaneTraffic::freeAhead(int i, const std::vector<Obstacle>& obstacles, bool& byObstacle) const {
    const State& st = states[size_t(i)];
    const Vehicle& v = cars[size_t(i)];
    const Lane& lane = lanes[size_t(st.lane)];
    const Move* mv = st.move >= 0 ? &moves[size_t(st.move)] : nullptr;
    float free = 1e9f;
    byObstacle = false;
    if (!st.granted && !st.crossing) free = lane.stopAt(v.length * 0.5f) - st.s;
    // Metres from here to the start of the next lane (once it may cross).
    float toNext = 1e9f;
    // For example, at s = 80 on a 100 m lane with a 5.5 m trim and a 12 m curve, the next lane
    // starts 14.5 + 12 = 26.5 m ahead.
    if (mv && (st.granted || st.crossing))
        toNext = st.crossing ? mv->length() - st.s : lane.length - lane.trimEnd - st.s + mv->length();
    for (size_t j = 0; j < cars.size(); ++j) {
        // A crossing car still carries the lane it came from, while its `s` runs along the curve,
        // so comparing it with lane positions would be meaningless.
        if (j == size_t(i) || states[j].crossing) continue;
        const State& o = states[j];
        float need = (v.length + cars[j].length) * 0.5f + cfg.gap;
        if (!st.crossing && o.lane == st.lane && o.s > st.s) free = std::min(free, o.s - st.s - need);
        if (mv && toNext < 1e8f && o.lane == mv->to)
            free = std::min(free, toNext + o.s - lanes[size_t(o.lane)].trimStart - need);
    }
    // Obstacles on the way ahead (to the stop line, or through the junction and on once it may cross): a
    // metre at a time along the lane, the curve and the next lane.
    for (const Obstacle& ob : obstacles) {
        if (glm::length(ob.position - v.position) > cfg.lookAhead + v.length + ob.radius) continue;
        float reach = v.width * 0.5f + ob.radius + 0.3f;
        auto hit = [&](Vec2 p, float ahead) {
            if (glm::length(p - ob.position) >= reach) return false;
            // `ahead` is measured from the vehicle's centre, so half its length comes off to give
            // the room before its nose.
            float d = ahead - v.length * 0.5f - cfg.gap * 0.6f;
            if (d < free) {
                free = d;
                byObstacle = true;
            }
            return true;
        };
        bool done = false;
        // Carried through all three loops, so the look-ahead limit applies to the whole way and
        // not to each stretch.
        float ahead = 0;
        if (!st.crossing) {
            float end = lane.length - lane.trimEnd;
            for (float s = st.s; s <= end && ahead <= cfg.lookAhead && !done; s += 1.f, ahead += 1.f)
                done = hit(lane.at(s), ahead);
            if (!st.granted) continue;
        }
        if (!mv) continue;
        for (float s = st.crossing ? st.s : 0.f; s <= mv->length() && ahead <= cfg.lookAhead && !done;
             s += 1.f, ahead += 1.f)
            done = hit(movePoint(*mv, s, nullptr), ahead);
        const Lane& next = lanes[size_t(mv->to)];
        for (float s = next.trimStart; s <= next.length && ahead <= cfg.lookAhead && !done;
             s += 1.f, ahead += 1.f)
            done = hit(next.at(s), ahead);
    }
    return free;
}

// Keeps a vehicle from entering a junction it could not clear. With a 4 m vehicle, a 2 m gap and a
// next lane starting at 5.5 m, the tails of cars there must be at 11.5 m or beyond.
bool LaneTraffic::exitHasRoom(int i) const {
    const State& st = states[size_t(i)];
    if (st.move < 0) return false;
    const Lane& next = lanes[size_t(moves[size_t(st.move)].to)];
    for (size_t j = 0; j < cars.size(); ++j) {
        if (states[j].lane != moves[size_t(st.move)].to || states[j].crossing) continue;
        if (states[j].s - cars[j].length * 0.5f < next.trimStart + cars[size_t(i)].length + cfg.gap)
            return false;
    }
    return true;
}

// Needs a chosen move, which tryGrant checks first. The margin is wider than in freeAhead, so
// entering asks for more room than carrying on.
bool LaneTraffic::junctionClear(int i, const std::vector<Obstacle>& obstacles) const {
    const State& st = states[size_t(i)];
    const Move& mv = moves[size_t(st.move)];
    const Lane& next = lanes[size_t(mv.to)];
    for (const Obstacle& ob : obstacles) {
        float reach = cars[size_t(i)].width * 0.5f + ob.radius + 0.5f;
        for (Vec2 p : mv.path)
            if (glm::length(p - ob.position) < reach) return false;
        for (float s = next.trimStart; s < next.trimStart + 8.f; s += 1.f)
            if (glm::length(next.at(s) - ob.position) < reach) return false;
    }
    return true;
}

// Chooses in one pass and grants in a second, so the order of the vehicles does not decide who
// goes. One whose exit is full or blocked is passed over and does not hold up the others at that
// node.
void LaneTraffic::tryGrant(const std::vector<Obstacle>& obstacles) {
    std::vector<int> best(holder.size(), -1);
    for (int i = 0; i < int(cars.size()); ++i) {
        const State& st = states[size_t(i)];
        if (st.granted || st.crossing || st.move < 0 || st.restFor < cfg.stopSeconds) continue;
        int node = lanes[size_t(st.lane)].to;
        if (holder[size_t(node)] >= 0 || !exitHasRoom(i) || !junctionClear(i, obstacles)) continue;
        // First come, first served: whoever has stood at the line longest.
        int& b = best[size_t(node)];
        // The earlier time wins, 11.5 before 12.0; on a tie the lower index stays.
        if (b < 0 || st.restSince < states[size_t(b)].restSince) b = i;
    }
    for (int node = 0; node < int(best.size()); ++node) {
        int i = best[size_t(node)];
        if (i < 0) continue;
        holder[size_t(node)] = i;
        states[size_t(i)].granted = true;
        states[size_t(i)].held = node;
    }
}

void LaneTraffic::step(float dt, const std::vector<Obstacle>& obstacles) {
    if (dt <= 0) return;
    clock += dt;
    tryGrant(obstacles);
    for (int i = 0; i < int(cars.size()); ++i) {
        State& st = states[size_t(i)];
        Vehicle& v = cars[size_t(i)];
        if (st.move < 0) st.move = chooseMove(st.lane);
        const Lane* lane = &lanes[size_t(st.lane)];
        bool byObstacle = false;
        float free = freeAhead(i, obstacles, byObstacle);
        float vmax = std::min(v.cruise, graph->edges()[size_t(lane->edge)].speed);
        if (st.move >= 0) {
            const Move& mv = moves[size_t(st.move)];
            // Before a turn, speed is capped so that braking reaches the turning speed at the
            // junction: with a turning speed of 4, a deceleration of 3 and 8 m to go, sqrt(16 +
            // 48) = 8 m/s.
            bool slow = mv.turn || mv.uTurn;
            if (st.crossing)
                vmax = slow ? cfg.turnSpeed : v.cruise * 0.8f;
            else if (st.granted && slow)
                vmax = std::min(
                    vmax, std::sqrt(cfg.turnSpeed * cfg.turnSpeed +
                                    2 * cfg.decel * std::max(0.f, lane->length - lane->trimEnd - st.s)));
        }
        // The speed from which the vehicle can still stop in the free distance: 6 m at a
        // deceleration of 3 allows 6 m/s. Slowing takes effect at once, while speeding up is
        // limited by `accel`.
        float target = std::min(vmax, std::sqrt(2 * cfg.decel * std::max(free, 0.f)));
        v.speed = target < v.speed ? target : std::min(target, v.speed + cfg.accel * dt);
        // Touching an obstacle (the player rode into it): it stands.
        for (const Obstacle& ob : obstacles)
            if (glm::length(ob.position - v.position) < v.length * 0.5f + ob.radius + 0.3f) {
                v.speed = 0;
                byObstacle = true;
            }
        // Waiting at the line or behind another car does not count; the timer restarts as soon as
        // no obstacle is the cause.
        v.heldFor = byObstacle && v.speed < 0.5f ? v.heldFor + dt : 0.f;

        st.s += v.speed * dt;
        // A whole time step could carry the vehicle past the line without a grant, so it is held
        // there.
        if (!st.crossing && !st.granted) st.s = std::min(st.s, lane->stopAt(v.length * 0.5f));
        if (!st.crossing && st.granted && st.move >= 0 && st.s > lane->length - lane->trimEnd) {
            st.s -= lane->length - lane->trimEnd;
            st.crossing = true;
        }
        if (st.crossing && st.s > moves[size_t(st.move)].length()) {
            // The overshoot carries into the next lane: 12.4 m on a 12 m curve becomes 5.9 m when
            // that lane starts at 5.5 m. This must come before `st.move` is replaced, as it reads
            // the old curve.
            st.s =
                st.s - moves[size_t(st.move)].length() + lanes[size_t(moves[size_t(st.move)].to)].trimStart;
            st.lane = moves[size_t(st.move)].to;
            st.crossing = false;
            st.granted = false;
            st.move = chooseMove(st.lane);
            // The release and resting checks below must see the lane just entered, not the one
            // left behind.
            lane = &lanes[size_t(st.lane)];
        }
        // The junction is let go once the vehicle's tail has left it.
        if (st.held >= 0 && !st.crossing && lane->from == st.held &&
            st.s > lane->trimStart + v.length * 0.5f + 0.5f) {
            // `held` outlives `granted`, so the node stays taken while the tail is still inside: a
            // 4 m vehicle lets go beyond 8 m on a lane starting at 5.5 m.
            holder[size_t(st.held)] = -1;
            st.held = -1;
        }
        bool resting =
            !st.granted && !st.crossing && st.s >= lane->stopAt(v.length * 0.5f) - 0.05f && v.speed < 0.05f;
        // Must run before `restFor` grows, since zero marks the first resting step. tryGrant ranks
        // by this time on a later step.
        if (resting && st.restFor <= 0) st.restSince = clock;
        st.restFor = resting ? st.restFor + dt : 0.f;
        v.atStopLine = resting;
        place(i);
    }
}

}  // namespace platform
