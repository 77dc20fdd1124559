/*
 * Keeps what the map shows in one MinimapState, looked up through the current engine on each call.
 * Map items enter and leave the list, while setters replace the roads, stops, route, target tag
 * and bike pose whole. Drawing code reads them back through the getters, and markers() filters the
 * item list into positions.
 */
#include "platform/minimap/Minimap.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ai/RoadGraph.h"

namespace platform {

namespace {
// What one engine's minimap shows.
struct MinimapState {
    // Raw pointers that own nothing: an item has to unregister before it dies, as MapItem does in
    // onDestroy.
    std::vector<MapItem*> items;
    MapItem* current = nullptr;
    std::shared_ptr<const RoadGraph> roads;
    Minimap::BikePose bike;
    std::string targetTag;
    std::vector<Vec2> route;
    Color routeShade;
    std::vector<Vec2> stops;
};

MinimapState& state() {
    return Engine::current().state<MinimapState>();
}
std::vector<MapItem*>& registry() {
    return state().items;
}
}  // namespace

// Registering an item again adds no duplicate and keeps its place in the list, but makes it the
// current one.
void Minimap::registerItem(MapItem* item) {
    auto& r = registry();
    if (std::find(r.begin(), r.end(), item) == r.end()) r.push_back(item);
    state().current = item;
}

void Minimap::unregisterItem(MapItem* item) {
    std::erase(registry(), item);
    // No earlier item takes over: there is no current item until the next registration.
    if (state().current == item) state().current = nullptr;
}

// The item leaves the list but stays `current`, so currentItem() still returns it until it
// unregisters or another registers. A second call therefore finds the same item and changes
// nothing.
void Minimap::removeCurrentMarker() {
    MapItem* current = state().current;
    if (!current) return;
    current->markerVisible = false;
    std::erase(registry(), current);
}

MapItem* Minimap::currentItem() {
    return state().current;
}
const std::vector<MapItem*>& Minimap::items() {
    return registry();
}

void Minimap::setRoads(std::shared_ptr<const RoadGraph> roads) {
    state().roads = std::move(roads);
}
std::shared_ptr<const RoadGraph> Minimap::roads() {
    return state().roads;
}

void Minimap::setStops(std::vector<Vec2> points) {
    state().stops = std::move(points);
}
const std::vector<Vec2>& Minimap::stops() {
    return state().stops;
}

void Minimap::setTargetTag(std::string tag) {
    state().targetTag = std::move(tag);
}
const std::string& Minimap::targetTag() {
    return state().targetTag;
}

void Minimap::setRoute(std::vector<Vec2> points, Color color) {
    state().route = std::move(points);
    state().routeShade = color;
}
Color Minimap::routeColor() {
    return state().routeShade;
}
const std::vector<Vec2>& Minimap::route() {
    return state().route;
}

void Minimap::setBikePose(const Vec3& position, float yawDegrees) {
    state().bike = {true, {position.x, position.z}, yawDegrees};
}
void Minimap::clearBikePose() {
    // The default pose has `known` false, which tells a reader there is no bike, as opposed to one
    // standing at (0, 0).
    state().bike = {};
}
Minimap::BikePose Minimap::bikePose() {
    return state().bike;
}

std::vector<Minimap::Marker> Minimap::markers() {
    std::vector<Marker> out;
    MinimapState& s = state();
    for (MapItem* item : s.items) {
        if (!item->markerVisible || !item->isActiveAndEnabled()) continue;
        Vec3 p = item->transform().position();
        out.push_back({{p.x, p.z}, item == s.current});
    }
    return out;
}

}  // namespace platform
