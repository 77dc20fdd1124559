#include "scenes/city/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "scenes/city/MissionStops.h"

namespace scenes::city {

using platform::Color;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kStreetWidth = 10.f;
constexpr float kAvenueWidth = 22.f;

// Small deterministic generator so the city is the same on every run and machine.
struct Rng {
    std::uint32_t s;
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() % 10000) / 10000.f; }
};

Color facade(Rng& rng) {
    static const Color palette[] = {
        Color::rgb(0.78f, 0.74f, 0.66f), Color::rgb(0.62f, 0.58f, 0.55f), Color::rgb(0.70f, 0.52f, 0.42f),
        Color::rgb(0.55f, 0.62f, 0.70f), Color::rgb(0.85f, 0.82f, 0.75f), Color::rgb(0.48f, 0.50f, 0.56f),
        Color::rgb(0.74f, 0.64f, 0.50f), Color::rgb(0.60f, 0.68f, 0.62f),
    };
    return palette[rng.next() % (sizeof(palette) / sizeof(palette[0]))];
}

// Metres from a point to an axis-aligned box's footprint (0 inside).
float footprintDistance(Vec2 p, const Box& b) {
    Vec2 d = glm::max(glm::abs(p - Vec2(b.center.x, b.center.z)) - Vec2(b.size.x, b.size.z) * 0.5f, Vec2(0));
    return glm::length(d);
}

bool inAnyClearing(const std::vector<Clearing>& clearings, Vec2 p, float grow) {
    for (const Clearing& k : clearings)
        if (glm::length(p - k.centre) < k.radius + grow) return true;
    return false;
}

// Cuts a box back out of the square [lo, hi] (a clearing's circle is cut as the square round it): the side
// facing it is moved out, on whichever axis keeps most of the box. Returns false when too little would be
// left.
bool trimOutOf(Box& b, Vec2 outLo, Vec2 outHi, float minSide = 5.f) {
    Vec2 lo(b.center.x - b.size.x * 0.5f, b.center.z - b.size.z * 0.5f);
    Vec2 hi(b.center.x + b.size.x * 0.5f, b.center.z + b.size.z * 0.5f);
    float bestArea = 0;
    Vec2 bestLo{}, bestHi{};  // set with bestArea; read only when it is above 0
    for (int axis = 0; axis < 2; ++axis)
        for (int side = 0; side < 2; ++side) {
            Vec2 l = lo, h = hi;
            if (side == 0)
                l[axis] = std::max(l[axis], outHi[axis]);  // keep what lies beyond the square
            else
                h[axis] = std::min(h[axis], outLo[axis]);
            float area = std::max(0.f, h.x - l.x) * std::max(0.f, h.y - l.y);
            if (h.x - l.x >= minSide && h.y - l.y >= minSide && area > bestArea) {
                bestArea = area;
                bestLo = l;
                bestHi = h;
            }
        }
    if (bestArea <= 0) return false;
    b.center.x = (bestLo.x + bestHi.x) * 0.5f;
    b.center.z = (bestLo.y + bestHi.y) * 0.5f;
    b.size.x = bestHi.x - bestLo.x;
    b.size.z = bestHi.y - bestLo.y;
    return true;
}

bool trimOutOf(Box& b, const Clearing& k, float minSide = 5.f) {
    return trimOutOf(b, k.centre - Vec2(k.radius), k.centre + Vec2(k.radius), minSide);
}

bool overlaps(const Box& b, Vec2 lo, Vec2 hi) {
    return b.center.x + b.size.x * 0.5f > lo.x && b.center.x - b.size.x * 0.5f < hi.x &&
           b.center.z + b.size.z * 0.5f > lo.y && b.center.z - b.size.z * 0.5f < hi.y;
}

// Keeps every cut-scene orbit clear: the camera circles a stop at the radius and height of its pose, looking
// at the bike, so nothing may stand on that circle or between it and the bike higher than the kerb. Buildings
// are cut back, street furniture and trees inside go (a stop's shelter moves along its pavement instead).
void clearOrbits(CityLayout& c) {
    constexpr float kCameraClearance = 1.0f;  // the near plane and some air
    constexpr float kCrown = 1.9f;            // a tree's crown reaches this far from its trunk
    for (const CutSceneOrbit& o : cutSceneOrbits()) {
        float r = glm::length(Vec2(o.cameraX - o.x, o.cameraZ - o.z)) + o.centreSlack + kCameraClearance;
        c.clearings.push_back({{o.x, o.z}, r});
    }
    std::vector<Box> kept;
    for (Box b : c.buildings) {
        bool keep = true;
        for (const Clearing& k : c.clearings)
            if (keep && footprintDistance(k.centre, b) < k.radius) keep = trimOutOf(b, k);
        if (keep) kept.push_back(b);
    }
    c.buildings = std::move(kept);

    // Shelters slide along the pavement until they clear every circle and stay off the roads.
    const platform::RoadGraph& roads = *c.roads;
    std::vector<Vec3> shelterCentres;
    for (BusStop& s : c.busStops) {
        Vec2 at(s.shelter.x, s.shelter.z), d = s.along, side(d.y, -d.x);
        auto fits = [&](Vec2 q) {
            if (inAnyClearing(c.clearings, q, 2.5f)) return false;
            for (float u : {-2.f, 2.f})
                for (float w : {-0.7f, 0.7f})
                    if (roads.onRoad(q + d * u + side * w, 0.3f)) return false;
            return true;
        };
        if (!fits(at))
            for (float shift = 1; shift < 60; shift += 1.f) {
                if (fits(at + d * shift)) {
                    at += d * shift;
                    break;
                }
                if (fits(at - d * shift)) {
                    at -= d * shift;
                    break;
                }
            }
        Vec3 old = s.shelter;
        s.shelter = {at.x, s.shelter.y, at.y};
        for (Box& p : c.props)
            if (std::abs(p.center.x - old.x) < 1e-3f && std::abs(p.center.z - old.z) < 1e-3f) {
                p.center.x = at.x;
                p.center.z = at.y;
            }
        shelterCentres.push_back(s.shelter);
    }
    auto isShelter = [&](const Box& p) {
        for (const Vec3& s : shelterCentres)
            if (std::abs(p.center.x - s.x) < 1e-3f && std::abs(p.center.z - s.z) < 1e-3f) return true;
        return false;
    };
    std::vector<Box> props;
    std::vector<Vec2> removed;
    for (const Box& p : c.props) {
        bool inside = false;
        for (const Clearing& k : c.clearings) inside = inside || footprintDistance(k.centre, p) < k.radius;
        if (!inside || isShelter(p))
            props.push_back(p);
        else
            removed.push_back({p.center.x, p.center.z});
    }
    c.props = std::move(props);
    // A lamp head hangs 0.9 m from its post: it goes with the post.
    std::erase_if(c.lamps, [&](const Vec3& l) {
        for (Vec2 p : removed)
            if (glm::length(p - Vec2(l.x, l.z)) < 1.2f) return true;
        return false;
    });
    std::erase_if(c.trees, [&](const Vec3& t) { return inAnyClearing(c.clearings, {t.x, t.z}, kCrown); });
}

// Keeps a lot behind every stop that some mission puts a building behind: across the pavement on the
// shelter's side, outside every clearing, inside its block; the everyday buildings, trees and props on it go.
void reservePlots(CityLayout& c) {
    constexpr float kWidth = 26.f, kDepth = 22.f, kMinSide = 9.f;
    const platform::RoadGraph& roads = *c.roads;
    std::vector<std::pair<Vec2, Vec2>> blocks;  // inside the pavements, from one street (or wall) to the next
    const int nx = int(c.streetsX.size()), nz = int(c.streetsZ.size());
    for (int i = -1; i < nx; ++i)
        for (int j = -1; j < nz; ++j) {
            Vec2 lo(i < 0 ? c.boundsMin.x + 1 : c.streetsX[i] + c.widthX[i] * 0.5f + c.pavement,
                    j < 0 ? c.boundsMin.y + 1 : c.streetsZ[j] + c.widthZ[j] * 0.5f + c.pavement);
            Vec2 hi(
                i + 1 >= nx ? c.boundsMax.x - 1 : c.streetsX[i + 1] - c.widthX[i + 1] * 0.5f - c.pavement,
                j + 1 >= nz ? c.boundsMax.y - 1 : c.streetsZ[j + 1] - c.widthZ[j + 1] * 0.5f - c.pavement);
            blocks.emplace_back(lo, hi);
        }
    std::vector<Vec2> stops;
    for (const MissionStops& m : missionStops())
        for (size_t k = 0; k < m.tasks.size() && k < m.places.size(); ++k) {
            Vec2 q(m.tasks[k].x, m.tasks[k].z);
            bool known = m.places[k] == Place::BusStop;
            for (Vec2 s : stops) known = known || glm::length(s - q) < 6.f;
            if (!known) stops.push_back(q);
        }
    for (Vec2 s : stops) {
        const BusStop* shelter = nullptr;
        for (const BusStop& b : c.busStops)
            if (glm::length(b.stop - s) < 6.f) shelter = &b;
        if (!shelter) continue;
        auto rp = roads.nearestOnAxis(s);
        Vec2 d = rp.direction, side(d.y, -d.x);
        Vec2 n = glm::dot(Vec2(shelter->shelter.x, shelter->shelter.z) - rp.point, side) >= 0 ? side : -side;
        float radius = 0;
        for (const Clearing& k : c.clearings)
            if (glm::length(k.centre - s) < 1.f) radius = std::max(radius, k.radius);
        float front = std::max(roads.edges()[rp.edge].width * 0.5f + c.pavement + 0.5f,
                               glm::dot(s - rp.point, n) + radius + 0.3f);
        Vec2 mid = rp.point + d * glm::dot(s - rp.point, d);
        // The lot goes into the block behind the pavement (the ones beyond the outer streets reach to the
        // walls), slid along the street where the stop is near a crossing, as little as will do.
        Box lot{};
        float best = 0;
        for (float shift : {0.f, 6.f, -6.f, 12.f, -12.f, 18.f, -18.f}) {
            Vec2 a = mid + d * (shift - kWidth * 0.5f) + n * front;
            Vec2 b = mid + d * (shift + kWidth * 0.5f) + n * (front + kDepth);
            for (const auto& [lo, hi] : blocks) {
                Vec2 l = glm::max(lo, glm::min(a, b)), h = glm::min(hi, glm::max(a, b));
                if (h.x - l.x < kMinSide || h.y - l.y < kMinSide) continue;
                float score = (h.x - l.x) * (h.y - l.y) - 20.f * std::abs(shift);
                if (score > best) {
                    best = score;
                    lot = {{(l.x + h.x) * 0.5f, kStreetHeight, (l.y + h.y) * 0.5f},
                           {h.x - l.x, Plot::kHeight, h.y - l.y},
                           {}};
                }
            }
        }
        bool inBlock = best > 0;
        bool keep = inBlock;
        for (const Clearing& k : c.clearings)
            if (keep && footprintDistance(k.centre, lot) < k.radius) keep = trimOutOf(lot, k, kMinSide);
        if (!keep) continue;
        Plot p;
        p.stop = s;
        p.lo = {lot.center.x - lot.size.x * 0.5f, lot.center.z - lot.size.z * 0.5f};
        p.hi = {lot.center.x + lot.size.x * 0.5f, lot.center.z + lot.size.z * 0.5f};
        p.facing = -n;
        c.plots.push_back(p);

        std::vector<Box> kept;
        for (Box bld : c.buildings)
            if (!overlaps(bld, p.lo, p.hi) || trimOutOf(bld, p.lo, p.hi)) kept.push_back(bld);
        c.buildings = std::move(kept);
        std::erase_if(c.props, [&](const Box& q) { return overlaps(q, p.lo, p.hi); });
        std::erase_if(c.trees, [&](const Vec3& t) {
            return t.x > p.lo.x - 2 && t.x < p.hi.x + 2 && t.z > p.lo.y - 2 && t.z < p.hi.y + 2;
        });
    }
}

CityLayout makeLayout() {
    CityLayout c;
    // Streets run through every motorbike pose of the missions: the two avenues carry the pairs of stops that
    // lie 15 m apart across one street.
    c.streetsX = {-347.705f, -242.38f, -124.8f, -40.f, 54.926f, 188.f, 330.f};
    c.widthX = {kStreetWidth, kStreetWidth, kAvenueWidth, kStreetWidth,
                kStreetWidth, kAvenueWidth, kStreetWidth};
    c.streetsZ = {-332.05f, -250.f, -160.f, -60.f, 50.31f, 137.41f, 180.75f, 250.f, 310.08f, 363.71f};
    c.widthZ.assign(c.streetsZ.size(), kStreetWidth);

    auto roads = std::make_shared<platform::RoadGraph>();
    roads->height = kStreetHeight;
    const int nx = int(c.streetsX.size()), nz = int(c.streetsZ.size());
    auto node = [&](int i, int j) { return j * nx + i; };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) roads->addNode({c.streetsX[i], c.streetsZ[j]});
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i) roads->addEdge(node(i, j), node(i + 1, j), c.widthZ[j], 1, 15.f);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j + 1 < nz; ++j) {
            bool avenue = c.widthX[i] > kStreetWidth;
            roads->addEdge(node(i, j), node(i, j + 1), c.widthX[i], avenue ? 2 : 1, avenue ? 17.f : 15.f);
        }
    c.roads = roads;
    c.boundsMin = {c.streetsX.front() - c.widthX.front() * 0.5f - 40.f, c.streetsZ.front() - 45.f};
    c.boundsMax = {c.streetsX.back() + c.widthX.back() * 0.5f + 40.f, c.streetsZ.back() + 45.f};

    // Bus stops: one shelter per distinct stop, on the pavement beside it.
    std::vector<Vec2> stopPoints;
    auto addStop = [&](const BikePose& p) {
        Vec2 q(p.x, p.z);
        for (Vec2 s : stopPoints)
            if (glm::length(s - q) < 6.f) return;
        stopPoints.push_back(q);
    };
    for (const MissionStops& m : missionStops()) {
        addStop(m.start);
        for (const BikePose& t : m.tasks) addStop(t);
    }
    for (Vec2 s : stopPoints) {
        auto rp = roads->nearestOnAxis(s);
        const auto& e = roads->edges()[rp.edge];
        Vec2 d = rp.direction;
        Vec2 side(d.y, -d.x);
        // The shelter goes on the pavement on the side of the stop (either side when it is on the axis).
        float sign = glm::dot(s - rp.point, side) >= 0 ? 1.f : -1.f;
        Vec2 base =
            rp.point + side * sign * (e.width * 0.5f + c.pavement * 0.6f) + d * glm::dot(s - rp.point, d);
        // Near a junction the pavement gives way to the crossing street: slide the shelter along until clear.
        auto clear = [&](Vec2 centre) {
            for (float u : {-2.f, 2.f})
                for (float w : {-0.7f, 0.7f})
                    if (roads->onRoad(centre + d * u + side * w, 0.3f)) return false;
            return true;
        };
        Vec2 at = base;
        for (float shift = 0; shift < 30; shift += 1.f) {
            if (clear(base + d * shift)) {
                at = base + d * shift;
                break;
            }
            if (clear(base - d * shift)) {
                at = base - d * shift;
                break;
            }
        }
        c.busStops.push_back({s, d, {at.x, kStreetHeight, at.y}});
        Vec3 size = std::abs(d.x) > 0.5f ? Vec3(4.f, 2.6f, 1.4f) : Vec3(1.4f, 2.6f, 4.f);
        c.props.push_back({{at.x, kStreetHeight + 1.3f, at.y}, size, Color::rgb(0.25f, 0.45f, 0.65f)});
    }
    auto nearStop = [&](Vec2 p, float r) {
        for (const BusStop& b : c.busStops)
            if (glm::length(Vec2(b.shelter.x, b.shelter.z) - p) < r) return true;
        return false;
    };

    // Blocks between the streets: a park in the middle, buildings elsewhere, lamps along the pavements.
    Rng rng{0x5eed1234u};
    for (int i = 0; i + 1 < nx; ++i)
        for (int j = 0; j + 1 < nz; ++j) {
            float x0 = c.streetsX[i] + c.widthX[i] * 0.5f + c.pavement;
            float x1 = c.streetsX[i + 1] - c.widthX[i + 1] * 0.5f - c.pavement;
            float z0 = c.streetsZ[j] + c.widthZ[j] * 0.5f + c.pavement;
            float z1 = c.streetsZ[j + 1] - c.widthZ[j + 1] * 0.5f - c.pavement;
            if (x1 - x0 < 8 || z1 - z0 < 8) continue;
            bool park = (i == 3 && j == 4) || (i == 1 && j == 7);
            if (park) {
                for (float x = x0 + 6; x < x1 - 4; x += 11)
                    for (float z = z0 + 6; z < z1 - 4; z += 11)
                        if (rng.next() % 3)
                            c.trees.push_back(
                                {x + rng.uniform(-2, 2), kStreetHeight, z + rng.uniform(-2, 2)});
                Vec3 mid((x0 + x1) * 0.5f, kStreetHeight, (z0 + z1) * 0.5f);
                c.props.push_back(
                    {mid + Vec3(0, 0.6f, 0), {6, 1.2f, 6}, Color::rgb(0.72f, 0.72f, 0.75f)});  // fountain
                c.props.push_back({mid + Vec3(0, 2.0f, 0), {1, 2.8f, 1}, Color::rgb(0.80f, 0.80f, 0.82f)});
                continue;
            }
            // Lots along the block's long side, two rows deep when the block is deep enough.
            bool alongX = (x1 - x0) >= (z1 - z0);
            float len = alongX ? x1 - x0 : z1 - z0;
            float depth = alongX ? z1 - z0 : x1 - x0;
            int rows = depth > 36 ? 2 : 1;
            float rowDepth = (depth - (rows - 1) * 4.f) / float(rows);
            for (int r = 0; r < rows; ++r) {
                float pos = 0;
                while (pos < len - 6) {
                    float lot = std::min(rng.uniform(14, 30), len - pos);
                    if (len - pos - lot < 8) lot = len - pos;
                    float gap = rng.uniform(2.5f, 5.f);
                    float w = std::max(4.f, lot - gap);
                    float h = rng.uniform(9, 22) * (rng.next() % 5 == 0 ? 2.6f : 1.f);
                    float d = rowDepth * rng.uniform(0.75f, 1.f);
                    float a = pos + w * 0.5f;
                    float b = r * (rowDepth + 4.f) + (r == 0 ? d * 0.5f : rowDepth - d * 0.5f);
                    Vec3 center = alongX ? Vec3(x0 + a, kStreetHeight + h * 0.5f, z0 + b)
                                         : Vec3(x0 + b, kStreetHeight + h * 0.5f, z0 + a);
                    Vec3 size = alongX ? Vec3(w, h, d) : Vec3(d, h, w);
                    c.buildings.push_back({center, size, facade(rng)});
                    pos += lot;
                }
            }
        }

    // Lamp posts on both pavements of every street stretch, clear of junctions and shelters.
    for (int e = 0; e < int(roads->edges().size()); ++e) {
        const auto& edge = roads->edges()[e];
        Vec2 a = roads->nodes()[edge.a].position, b = roads->nodes()[edge.b].position;
        Vec2 d = glm::normalize(b - a);
        Vec2 side(d.y, -d.x);
        float len = glm::length(b - a);
        for (float s = 22; s < len - 22; s += 28)
            for (float sign : {-1.f, 1.f}) {
                Vec2 p = a + d * s + side * sign * (edge.width * 0.5f + 0.8f);
                if (nearStop(p, 7)) continue;
                c.props.push_back(
                    {{p.x, kStreetHeight + 2.5f, p.y}, {0.25f, 5.f, 0.25f}, Color::rgb(0.2f, 0.2f, 0.22f)});
                Vec2 head = p - side * sign * 0.9f;
                c.lamps.push_back({head.x, kStreetHeight + 5.1f, head.y});
            }
        if (edge.width > kStreetWidth)  // avenues get a row of trees on each side
            for (float s = 30; s < len - 20; s += 28)
                for (float sign : {-1.f, 1.f}) {
                    Vec2 p = a + d * s + side * sign * (edge.width * 0.5f + 2.3f);
                    if (!nearStop(p, 7)) c.trees.push_back({p.x, kStreetHeight, p.y});
                }
    }
    clearOrbits(c);
    reservePlots(c);
    return c;
}

}  // namespace

Vec2 Plot::frontCentre() const {
    return (lo + hi) * 0.5f + facing * (glm::abs(glm::dot(hi - lo, facing)) * 0.5f);
}

Vec2 Plot::size() const {
    Vec2 span = hi - lo;
    float deep = std::abs(glm::dot(span, facing));
    return {span.x + span.y - deep, deep};
}

const CityLayout& layout() {
    static const CityLayout c = makeLayout();
    return c;
}

const Plot* plotAt(Vec2 stop) {
    for (const Plot& p : layout().plots)
        if (glm::length(p.stop - stop) < 6.f) return &p;
    return nullptr;
}

}  // namespace scenes::city
