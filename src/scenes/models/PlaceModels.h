// PlaceModels: the buildings that the missions' stops stand in front of, one builder per kind: a house, an
// office tower, a school, a shopping mall, a hotel, a bank, a coffee shop, a casino, and the street's
// everyday block (the city's own building, see city::addBuilding) for a lot whose stop is only a bus stop in
// the running mission. Each is built for its lot in
// the lot's frame: origin at the middle of the lot's street edge on the ground, +Z towards the street, the
// lot from z = 0 back to z = -depth and x from -width/2 to width/2.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "scenes/city/MissionStops.h"

namespace platform {
struct Mesh;
}

namespace scenes::models {

// What makes a place known from the street: its walls, its sign's board and letters and the sign's text.
struct PlaceLook {
    platform::Color wall, board, letters;
    const char* text;
};
const PlaceLook& placeLook(city::Place kind);

struct PlaceModel {
    std::shared_ptr<platform::Mesh> body;   // lit
    std::shared_ptr<platform::Mesh> signs;  // unlit: boards, letters and lights keep their colours
    // Solid boxes in the lot's frame (centre, size).
    std::vector<std::pair<platform::Vec3, platform::Vec3>> solids;
    // The main sign's face centre in the lot's frame, where a viewer from the street reads it.
    platform::Vec3 signCentre{0};
    platform::Vec3 wallPoint{0};  // a point on the front wall away from windows and signs
    float height = 0;             // the tallest part
};

PlaceModel placeModel(city::Place kind, platform::Vec2 lotSize);

}  // namespace scenes::models
