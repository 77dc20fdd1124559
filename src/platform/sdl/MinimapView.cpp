#include "platform/sdl/MinimapView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/Painter.h"
#include "platform/render/UiRenderer.h"
#include "platform/sdl/LiveComponent.h"
#include "platform/ui/Label.h"

namespace platform::sdl {

void MinimapView::edgeChevron(Painter& p, UiRenderer* writer, Vec2 at, Vec2 out, float metresAway,
                              float mapSize) {
    // A wedge on the edge pointing out of the map, the distance just inside it.
    const Color fill = Color::rgb(1, 0.8f, 0.15f), rim = Color::rgb(0.1f, 0.1f, 0.1f, 0.85f);
    const float a = mapSize * 0.09f;
    Vec2 side{-out.y, out.x};
    Vec2 tip = at + out * (a * 0.55f), back = at - out * (a * 0.45f);
    Vec2 notch = at - out * (a * 0.1f);
    for (auto [grow, c] : {std::pair{1.25f, rim}, std::pair{1.f, fill}}) {
        Vec2 t = at + (tip - at) * grow, l = at + (back + side * a * 0.6f - at) * grow,
             rr = at + (back - side * a * 0.6f - at) * grow, n = at + (notch - at) * grow;
        p.triangle(t, l, n, c);
        p.triangle(t, n, rr, c);
    }
    if (!writer) return;
    const float h = mapSize * 0.09f, w = mapSize * 0.36f;
    Vec2 label = at - out * (a * 0.6f + h * 0.9f);
    ui::Rect box{label - Vec2(w, h) * 0.5f, {w, h}};
    p.rect(box, Color::rgb(0, 0, 0, 0.6f), h * 0.3f);
    writer->text(ui::metresText(metresAway), box, h * 0.7f, Color::rgb(1, 1, 1), int(ui::Align::Center),
                 true);
}

bool MinimapView::draw(GameObject& element, const ui::Rect& r, Painter& p, UiRenderer* writer) {
    if (element.name != kElementName) return false;
    MotorbikeController* bike = LiveComponent::check(MotorbikeController::current());
    Vec3 centre = bike ? bike->transform().position() : Vec3(0);
    Vec3 f3 = bike ? bike->transform().forward() : Vec3(0, 0, 1);
    Vec2 fwd = glm::length(Vec2(f3.x, f3.z)) > 1e-4f ? glm::normalize(Vec2(f3.x, f3.z)) : Vec2(0, 1);
    Vec2 right{fwd.y, -fwd.x};  // the rider's right: +X for a rider facing +Z, as the 3D view shows it
    float scale = r.size.y / metresAcross;
    Vec2 mid = r.center();
    auto toMap = [&](Vec2 world) {
        Vec2 d = world - Vec2(centre.x, centre.z);
        return mid + Vec2(glm::dot(d, right), -glm::dot(d, fwd)) * scale;
    };

    float radius = std::min(r.size.x, r.size.y) * 0.08f;
    p.rect(r, Color::rgb(0.16f, 0.2f, 0.17f, 0.92f), radius);
    p.setClip(r);
    if (RoadNetwork* roads = LiveComponent::check(RoadNetwork::current()); roads && roads->graph) {
        const RoadGraph& g = *roads->graph;
        for (const RoadGraph::Edge& e : g.edges()) {
            Vec2 a = toMap(g.nodes()[e.a].position), b = toMap(g.nodes()[e.b].position);
            p.line(a, b, std::max(2.f, e.width * scale), Color::rgb(0.62f, 0.64f, 0.66f));
        }
    }
    // The way to the active target along the streets, over the roads and under the markers.
    const std::vector<Vec2>& route = Minimap::route();
    if (route.size() >= 2) {
        const float w = std::max(3.f, routeWidth * scale);
        const Color c = Minimap::routeColor();
        for (size_t i = 0; i + 1 < route.size(); ++i) p.line(toMap(route[i]), toMap(route[i + 1]), w, c);
        for (size_t i = 1; i + 1 < route.size(); ++i) p.disc(toMap(route[i]), w * 0.5f, c);  // round corners
    }
    // Markers of the map items; the target that is active now stands out. Beyond the map's edge it turns into
    // a chevron on the edge pointing its way, with its distance.
    std::vector<GameObject*> targets;
    if (!Minimap::targetTag().empty())
        targets = Engine::current().findGameObjectsWithTag(Minimap::targetTag());
    const std::vector<MapItem*>& registered = Minimap::items();
    for (MapItem* item : LiveComponent::all<MapItem>()) {
        if (!item->markerVisible || !item->isActiveAndEnabled()) continue;
        if (std::find(registered.begin(), registered.end(), item) == registered.end()) continue;
        GameObject& o = item->gameObject();
        if (o.getComponent<MotorbikeController>()) continue;
        Vec3 w = o.transform().position();
        Vec2 m = toMap({w.x, w.z});
        bool active = std::find(targets.begin(), targets.end(), &o) != targets.end();
        if (active) {
            Vec2 inner = r.size * 0.5f - Vec2(radius * 1.2f);
            Vec2 d = m - mid;
            float k = std::max(std::abs(d.x) / inner.x, std::abs(d.y) / inner.y);
            if (k > 1) {
                Vec2 away = Vec2(w.x, w.z) - Vec2(centre.x, centre.z);
                edgeChevron(p, writer, mid + d / k, glm::normalize(d), glm::length(away), r.size.y);
                continue;
            }
        }
        float size = r.size.y * (active ? 0.05f : 0.03f);
        p.disc(m, size, active ? Color::rgb(1, 0.8f, 0.15f) : Color::rgb(0.3f, 0.75f, 1));
        p.ring(m, size, size * 0.3f, Color::rgb(0.1f, 0.1f, 0.1f, 0.8f));
    }
    // The bike: an arrow pointing up, always in the middle.
    float a = r.size.y * 0.06f;
    p.triangle(mid + Vec2(0, -a), mid + Vec2(a * 0.7f, a * 0.7f), mid + Vec2(0, a * 0.35f),
               Color::rgb(0.95f, 0.2f, 0.15f));
    p.triangle(mid + Vec2(0, -a), mid + Vec2(0, a * 0.35f), mid + Vec2(-a * 0.7f, a * 0.7f),
               Color::rgb(0.95f, 0.2f, 0.15f));
    p.clearClip();
    return true;
}

}  // namespace platform::sdl
