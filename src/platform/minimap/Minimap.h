// Minimap: the map of the city in a corner of the screen. Map items (MapItem components) register themselves
// when they start; the most recent one is the current item.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {

class MapItem;

class Minimap {
public:
    // Removes the marker of the map item that registered most recently, at once.
    static void removeCurrentMarker();
    static MapItem* currentItem();
    // Items whose markers are shown, in registration order.
    static const std::vector<MapItem*>& items();

    static void registerItem(MapItem* item);
    static void unregisterItem(MapItem* item);
};

// A thing with a marker on the minimap (task targets, the bike).
class MapItem : public Component {
public:
    bool markerVisible = true;
    void start() override { Minimap::registerItem(this); }
    void onDestroy() override { Minimap::unregisterItem(this); }
};

}  // namespace platform
