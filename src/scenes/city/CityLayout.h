// CityLayout: the shipped city as plain data, computed once: the street grid through every mission stop, the
// blocks with their buildings, the park, the bus stops and the street furniture. City.cpp turns it into scene
// objects; tests read it to know where the streets and buildings are.
#pragma once

#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/ai/RoadGraph.h"

namespace scenes::city {

inline constexpr float kStreetHeight = 9214.5f;

// An axis-aligned box in world coordinates.
struct Box {
    platform::Vec3 center;
    platform::Vec3 size;
    platform::Color color;
};

struct BusStop {
    platform::Vec2 stop;     // the motorbike's pose point (x, z)
    platform::Vec2 along;    // street direction at the stop
    platform::Vec3 shelter;  // centre of the shelter's footprint on the pavement, at street height
};

// Open ground around a stop where the cut-scene camera orbits: no building, tree or tall prop stands in it.
struct Clearing {
    platform::Vec2 centre;
    float radius;
};

// A lot behind a stop, across the pavement from it, kept for the building the running mission puts there
// (MissionStops' places): an axis-aligned footprint outside every orbit's clearing, with nothing else on it.
struct Plot {
    platform::Vec2 stop;                    // the stop it stands behind (x, z)
    platform::Vec2 lo, hi;                  // footprint
    platform::Vec2 facing;                  // unit axis vector from the lot towards the street
    static constexpr float kHeight = 60.f;  // no place built on it is taller
    platform::Vec2 frontCentre() const;
    platform::Vec2 size() const;  // x: along the street, y: deep
};

struct CityLayout {
    std::shared_ptr<platform::RoadGraph> roads;
    std::vector<float> streetsX;  // north-south street axes (constant x)
    std::vector<float> streetsZ;  // east-west street axes (constant z)
    std::vector<float> widthX, widthZ;
    std::vector<Box> buildings;         // solid, with colliders
    std::vector<Box> props;             // solid street furniture: shelters, lamp posts, benches
    std::vector<platform::Vec3> trees;  // trunk base positions in the park and along avenues
    std::vector<platform::Vec3> lamps;  // lamp heads
    std::vector<BusStop> busStops;
    std::vector<Clearing> clearings;      // one per cut-scene orbit
    std::vector<Plot> plots;              // one per stop that some mission puts a building behind
    platform::Vec2 boundsMin, boundsMax;  // the paved and built area; walls stand just outside
    float pavement = 3.5f;                // pavement width beside every street
};

const CityLayout& layout();
// The lot behind the stop at (x, z), or nullptr when no mission puts a building there.
const Plot* plotAt(platform::Vec2 stop);

}  // namespace scenes::city
