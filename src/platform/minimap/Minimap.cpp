#include "platform/minimap/Minimap.h"

#include <algorithm>

namespace platform {

namespace {
std::vector<MapItem*>& registry() {
    static std::vector<MapItem*> r;
    return r;
}
MapItem* current = nullptr;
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

MapItem* Minimap::currentItem() { return current; }
const std::vector<MapItem*>& Minimap::items() { return registry(); }

}  // namespace platform
