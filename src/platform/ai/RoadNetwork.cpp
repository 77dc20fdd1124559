/*
 * Publishes the live component in the engine's state, where current() finds it, and hands its
 * graph to the minimap.
 */
#include "platform/ai/RoadNetwork.h"

#include "platform/Engine.h"
#include "platform/minimap/Minimap.h"

namespace platform {

namespace {
// The road network of an engine's running scene.
struct CurrentRoads {
    RoadNetwork* network = nullptr;
};
}  // namespace

RoadNetwork* RoadNetwork::current() {
    return Engine::exists() ? Engine::current().state<CurrentRoads>().network : nullptr;
}

void RoadNetwork::awake() {
    Engine::current().state<CurrentRoads>().network = this;
    // `graph` must be set before this runs, as it is passed on only here.
    Minimap::setRoads(graph);
}

void RoadNetwork::onDestroy() {
    RoadNetwork*& network = Engine::current().state<CurrentRoads>().network;
    // Another network may have registered since; its entry and its minimap roads must stay.
    if (network != this) return;
    network = nullptr;
    Minimap::setRoads(nullptr);
}

}  // namespace platform
