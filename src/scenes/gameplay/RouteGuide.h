// RouteGuide: the way to the active task target along the streets. It keeps one route on the city's road
// graph (RoutePlanner, planned again when the rider leaves it or the target changes), hands the rest of it to
// the minimap, and paints a ribbon of chevrons on the road along the next stretch of it: solid near the bike,
// fading out ahead and near the target, in the rider's lane. Nothing while no target is active.
#pragma once

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ai/RoutePlanner.h"

namespace platform {
class GameObject;
class MeshRenderer;
struct Mesh;
}  // namespace platform

namespace scenes::gameplay {

// The route's colour, on the road and on the map; on the high-contrast map (black ground, white bike, yellow
// target) a deeper blue, apart from both in lightness.
inline const platform::Color kRouteColor = platform::Color::rgb(0.15f, 0.85f, 1.0f);
inline const platform::Color kRouteColorHighContrast = platform::Color::rgb(0.1f, 0.5f, 1.0f);

class RouteGuide : public platform::Component {
public:
    platform::GameObject* rider = nullptr;     // the motorbike
    std::string targetTag;                     // the tag of the task targets
    platform::MeshRenderer* ribbon = nullptr;  // on this object, drawn in world space
    float ribbonAhead = 100;                   // metres of road the chevrons cover ahead of the bike
    float ribbonFadeFrom = 60;                 // metres ahead where they start to fade
    float targetFade = 25;                     // metres before the target over which they fade out
    float spacing = 5;                         // metres between chevrons

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

    const platform::RoutePlanner& planner() const { return plan; }
    // How strong a chevron `ahead` metres in front of the bike is, with `remaining` metres left to the
    // target.
    float ribbonAlpha(float ahead, float remaining) const;

private:
    void rebuildRibbon(float height);
    void hide();

    platform::RoutePlanner plan;
    std::shared_ptr<platform::Mesh> mesh;
    float builtAt = -1e9f;
    int builtPlan = -1;
};

}  // namespace scenes::gameplay
