#include "platform/ai/RoadNetwork.h"

#include "platform/minimap/Minimap.h"

namespace platform {

namespace {
RoadNetwork* theNetwork = nullptr;
}

RoadNetwork* RoadNetwork::current() {
    return theNetwork;
}

void RoadNetwork::awake() {
    theNetwork = this;
    Minimap::setRoads(graph);
}

void RoadNetwork::onDestroy() {
    if (theNetwork != this) return;
    theNetwork = nullptr;
    Minimap::setRoads(nullptr);
}

}  // namespace platform
