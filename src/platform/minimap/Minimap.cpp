#include "platform/minimap/Minimap.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ai/RoadGraph.h"

namespace platform {

namespace {
std::vector<MapItem*>& registry() {
    static std::vector<MapItem*> r;
    return r;
}
MapItem* current = nullptr;
std::shared_ptr<const RoadGraph> roadGraph;
Minimap::BikePose bike;
std::vector<Vec2> routePoints;
Color routeShade;
}  // namespace

void Minimap::registerItem(MapItem* item) {
    auto& r = registry();
    if (std::find(r.begin(), r.end(), item) == r.end()) r.push_back(item);
    current = item;
}

void Minimap::unregisterItem(MapItem* item) {
    std::erase(registry(), item);
    if (current == item) current = nullptr;
}

void Minimap::removeCurrentMarker() {
    if (!current) return;
    current->markerVisible = false;
    std::erase(registry(), current);
}

MapItem* Minimap::currentItem() {
    return current;
}
const std::vector<MapItem*>& Minimap::items() {
    return registry();
}

void Minimap::setRoads(std::shared_ptr<const RoadGraph> roads) {
    roadGraph = std::move(roads);
}
std::shared_ptr<const RoadGraph> Minimap::roads() {
    return roadGraph;
}

void Minimap::setRoute(std::vector<Vec2> points, Color color) {
    routePoints = std::move(points);
    routeShade = color;
}
Color Minimap::routeColor() {
    return routeShade;
}
const std::vector<Vec2>& Minimap::route() {
    return routePoints;
}

void Minimap::setBikePose(const Vec3& position, float yawDegrees) {
    bike = {true, {position.x, position.z}, yawDegrees};
}
void Minimap::clearBikePose() {
    bike = {};
}
Minimap::BikePose Minimap::bikePose() {
    return bike;
}

std::vector<Minimap::Marker> Minimap::markers() {
    std::vector<Marker> out;
    for (MapItem* item : registry()) {
        if (!item->markerVisible || !item->isActiveAndEnabled()) continue;
        Vec3 p = item->transform().position();
        out.push_back({{p.x, p.z}, item == current});
    }
    return out;
}

}  // namespace platform
