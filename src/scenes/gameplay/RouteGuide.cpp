#include "scenes/gameplay/RouteGuide.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/ai/RoadGraph.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/minimap/Minimap.h"
#include "scenes/gameplay/GuideModels.h"

namespace scenes::gameplay {

using platform::Vec2;
using platform::Vec3;

namespace {
constexpr float kChevronWidth = 2.6f, kChevronLength = 1.8f;
constexpr float kAboveRoad = 0.07f;  // over the asphalt and its painted lines
constexpr float kFirstChevron = 5;   // metres ahead of the bike: not under its wheels
}  // namespace

void RouteGuide::awake() {
    mesh = std::make_shared<platform::Mesh>();
    if (ribbon) ribbon->mesh = mesh;
}

float RouteGuide::ribbonAlpha(float ahead, float remaining) const {
    float far = std::clamp((ribbonAhead - ahead) / std::max(1.f, ribbonAhead - ribbonFadeFrom), 0.f, 1.f);
    float near = std::clamp((remaining - ahead) / std::max(1.f, targetFade), 0.f, 1.f);
    return 0.9f * far * near;
}

void RouteGuide::lateUpdate() {
    platform::GameObject* target = nullptr;
    for (platform::GameObject* t : platform::findGameObjectsWithTag(targetTag))
        if (!t->destroyed()) target = t;
    platform::RoadNetwork* roads = platform::RoadNetwork::current();
    if (!target || !rider || !roads || !roads->graph) return hide();

    const Vec3 p = rider->transform().position(), f = rider->transform().forward(),
               t = target->transform().position();
    plan.update(*roads->graph, {p.x, p.z}, {f.x, f.z}, {t.x, t.z});
    const platform::Route& route = plan.route();
    platform::Minimap::setRoute(
        route.between(plan.progress(), route.length()),
        platform::engine().accessibility().highContrast ? kRouteColorHighContrast : kRouteColor);
    // The chevrons stand still on the road; their fade follows the bike, a metre at a time.
    if (plan.plans() != builtPlan || std::abs(plan.progress() - builtAt) >= 1.f)
        rebuildRibbon(roads->graph->height);
}

void RouteGuide::rebuildRibbon(float height) {
    const platform::Route& route = plan.route();
    const platform::RoadGraph& roads = *platform::RoadNetwork::current()->graph;
    builtAt = plan.progress();
    builtPlan = plan.plans();
    mesh->clear();
    float remaining = plan.remaining();
    // Chevrons sit at whole steps of `spacing` along the route, so they do not slide as the bike moves.
    float first = std::ceil((builtAt + kFirstChevron) / spacing) * spacing;
    for (float s = first; s < builtAt + ribbonAhead && s < route.length() - 2; s += spacing) {
        float alpha = ribbonAlpha(s - builtAt, remaining);
        if (alpha <= 0.02f) continue;
        Vec2 at = route.pointAt(s), dir = route.directionAt(s);
        // In the rider's lane: right of the road's axis by half a lane.
        platform::RoadGraph::RoadPoint axis = roads.nearestOnAxis(at);
        float offset = axis.edge >= 0 ? roads.laneWidth(axis.edge) * 0.5f : 0.f;
        Vec2 lane = at + Vec2(dir.y, -dir.x) * offset;
        platform::Color c = kRouteColor;
        c.a = alpha;
        addChevron(*mesh, {lane.x, height + kAboveRoad, lane.y}, dir, kChevronWidth, kChevronLength, c);
    }
    ++mesh->version;
}

void RouteGuide::hide() {
    if (plan.active() || !mesh->indices.empty()) {
        plan.clear();
        mesh->clear();
        ++mesh->version;
        builtPlan = -1;
    }
    platform::Minimap::setRoute({});
}

void RouteGuide::onDisable() {
    platform::Minimap::setRoute({});
}

void RouteGuide::onDestroy() {
    platform::Minimap::setRoute({});
}

}  // namespace scenes::gameplay
