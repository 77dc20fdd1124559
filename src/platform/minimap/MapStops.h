// MapStops: the stops of a scene's streets for the minimap, shown while this component lives. They are
// landmarks, not map items: they never become the current item that a reached target removes.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/minimap/Minimap.h"

namespace platform {

class MapStops : public Component {
public:
    std::vector<Vec2> points;  // world (x, z)
    void awake() override { Minimap::setStops(points); }
    void onDestroy() override { Minimap::setStops({}); }
};

}  // namespace platform
