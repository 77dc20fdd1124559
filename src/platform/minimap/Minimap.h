// Minimap: the map of the city in a corner of the screen. Map items (MapItem components) register themselves
// when they start; the most recent one is the current item. It also holds what the window draws: the road
// network, the bike's pose and the markers. All of it belongs to the running engine: each engine has its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class MapItem;
class RoadGraph;

class Minimap {
public:
    // Removes the marker of the map item that registered most recently, at once.
    static void removeCurrentMarker();
    static MapItem* currentItem();
    // Items whose markers are shown, in registration order.
    static const std::vector<MapItem*>& items();

    static void registerItem(MapItem* item);
    static void unregisterItem(MapItem* item);

    // The roads to draw (set by the scene's RoadNetwork), or nullptr.
    static void setRoads(std::shared_ptr<const RoadGraph> roads);
    static std::shared_ptr<const RoadGraph> roads();
    // Where the city's stops are (world x/z), drawn as small squares; set while a MapStops component lives.
    static void setStops(std::vector<Vec2> points);
    static const std::vector<Vec2>& stops();
    // The tag of the objects the player is sent to (the game's task targets): the one active now stands out.
    static void setTargetTag(std::string tag);
    static const std::string& targetTag();

    struct BikePose {
        bool known = false;
        Vec2 position{0, 0};  // world (x, z)
        float yaw = 0;        // degrees, 0 facing +Z, 90 facing +X
    };
    // Written by the motorbike kit every frame.
    static void setBikePose(const Vec3& position, float yawDegrees);
    static void clearBikePose();
    static BikePose bikePose();

    // The way to the active target, for the map to draw along the streets: the rest of the route from the
    // rider on (world x/z), empty when there is none. Written by whoever plans it, every frame.
    static void setRoute(std::vector<Vec2> points, Color color = Color::rgb(0.15f, 0.85f, 1.0f));
    static const std::vector<Vec2>& route();
    static Color routeColor();

    struct Marker {
        Vec2 position;  // world (x, z)
        bool current;   // the most recently registered item
    };
    // The visible markers of active items, ready to draw.
    static std::vector<Marker> markers();
};

// A thing with a marker on the minimap (task targets, the bike).
class MapItem : public Component {
public:
    bool markerVisible = true;
    void start() override { Minimap::registerItem(this); }
    void onDestroy() override { Minimap::unregisterItem(this); }
};

}  // namespace platform
