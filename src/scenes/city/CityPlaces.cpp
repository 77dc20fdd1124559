/*
 * Prepares the buildings a mission may need behind its stops, then switches between them by
 * toggling objects. buildPlaces fills the component's lots once, creating each building inactive;
 * start picks the mission, and show activates the matching building on each lot. Both building and
 * showing ask placeFor, so the kinds built cover the kinds requested later.
 */
#include "scenes/city/CityPlaces.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/LevelSelection.h"
#include "platform/Collider.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "scenes/city/CityLayout.h"
#include "scenes/models/PlaceModels.h"

namespace scenes::city {

using platform::GameObject;
using platform::Vec2;

namespace {

// Indexed by the numeric value of Place, so the order must follow the enum; BusStop, value 0,
// reads Block.
const char* const kPlaceNames[] = {"Block", "House", "Office",     "School", "Mall",
                                   "Hotel", "Bank",  "CoffeeShop", "Casino"};

GameObject* buildPlace(platform::Scene& scene, GameObject* parent, const Plot& plot, Place kind, int lot) {
    models::PlaceModel model = models::placeModel(kind, plot.size());
    GameObject* o = scene.createObject(
        std::string("Place") + kPlaceNames[static_cast<int>(kind)] + std::to_string(lot), parent);
    Vec2 at = plot.frontCentre();
    // In the city object's frame: x and z as the world, y from the street.
    o->transform().localPosition = {at.x, 0, at.y};
    // The angle runs from +z towards +x: a facing of (0, 1) gives 0 degrees and (1, 0) gives 90.
    o->transform().localRotation =
        platform::yawDegrees(glm::degrees(std::atan2(plot.facing.x, plot.facing.y)));
    o->addComponent<platform::MeshRenderer>()->mesh = model.body;
    if (!model.signs->indices.empty()) {
        GameObject* sign = scene.createObject("Sign", o);
        auto* r = sign->addComponent<platform::MeshRenderer>();
        r->mesh = model.signs;
        r->unlit = true;
    }
    for (const auto& [centre, size] : model.solids) {
        auto* c = o->addComponent<platform::Collider>();
        c->center = centre;
        c->size = size;
    }
    o->setActive(false);
    return o;
}

}  // namespace

// The first task within 6 m in x and z that names a building wins. Height is ignored, and BusStop
// tasks are passed over so that a later building at the same stop is still found.
Place CityPlaces::placeFor(int level, Vec2 stop) {
    for (const MissionStops& m : missionStops())
        if (m.level == level)
            for (size_t k = 0; k < m.tasks.size() && k < m.places.size(); ++k)
                if (m.places[k] != Place::BusStop &&
                    glm::length(Vec2(m.tasks[k].x, m.tasks[k].z) - stop) < 6.f)
                    return m.places[k];
    return Place::BusStop;
}

void CityPlaces::start() {
    // As the mission controller does: a level number from nowhere plays mission 1.
    int level = LevelSelection::SelectedLevel;
    show(level >= 1 && level <= static_cast<int>(missionStops().size()) ? level : 1);
}

void CityPlaces::show(int level) {
    for (const Lot& lot : lots) {
        Place wanted = placeFor(level, lot.stop);
        // Kinds are unique within a lot and include whatever placeFor can return for it, so
        // exactly one object ends up active.
        for (const auto& [kind, object] : lot.builds) object->setActive(kind == wanted);
    }
}

CityPlaces* buildPlaces(platform::Scene& scene, GameObject* city) {
    GameObject* root = scene.createObject("Places", city);
    auto* places = root->addComponent<CityPlaces>();
    const auto& plots = layout().plots;
    for (size_t i = 0; i < plots.size(); ++i) {
        CityPlaces::Lot lot{plots[i].stop, {}};
        // The everyday block goes in first, so it exists even on a lot where every mission names a
        // building.
        std::vector<Place> kinds = {Place::BusStop};
        for (const MissionStops& m : missionStops()) {
            Place p = CityPlaces::placeFor(m.level, plots[i].stop);
            if (std::find(kinds.begin(), kinds.end(), p) == kinds.end()) kinds.push_back(p);
        }
        for (Place p : kinds) lot.builds.emplace_back(p, buildPlace(scene, root, plots[i], p, int(i)));
        places->lots.push_back(std::move(lot));
    }
    return places;
}

}  // namespace scenes::city
