// RoadNetwork: the component that carries the city's road graph in the scene. The city creates it; while it
// lives, the minimap shows its roads and the bike kit and the autopilot find it through current().
#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/ai/RoadGraph.h"

namespace platform {

class RoadNetwork : public Component {
public:
    std::shared_ptr<const RoadGraph> graph;

    // The road network of the running engine's scene, or nullptr.
    static RoadNetwork* current();

    void awake() override;
    void onDestroy() override;
};

}  // namespace platform
