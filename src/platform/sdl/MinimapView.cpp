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

namespace {

constexpr float kQuarterTurn = 0.785398163f;  // 45 degrees

// A notched arrowhead `length` long pointing along `dir` (a unit vector in window pixels), centred on `at`,
// over its rim: the same shape grown round its centre.
void arrowhead(Painter& p, Vec2 at, Vec2 dir, float length, Color fill, Color rim, float rimGrow) {
    Vec2 side{-dir.y, dir.x};
    Vec2 tip = dir * (length * 0.55f), back = -dir * (length * 0.45f), notch = -dir * (length * 0.12f);
    Vec2 left = back + side * (length * 0.55f), right = back - side * (length * 0.55f);
    for (auto [grow, c] : {std::pair{rimGrow, rim}, std::pair{1.f, fill}}) {
        p.triangle(at + tip * grow, at + left * grow, at + notch * grow, c);
        p.triangle(at + tip * grow, at + notch * grow, at + right * grow, c);
    }
}

// The target's mark: a diamond `size` across with a dark centre, like a target board, over its rim.
void diamond(Painter& p, Vec2 at, float size, const MinimapView::Palette& pal) {
    p.rotatedRect(at, Vec2(size * pal.rimGrow), kQuarterTurn, pal.rim, size * 0.1f);
    p.rotatedRect(at, Vec2(size), kQuarterTurn, pal.target, size * 0.08f);
    p.disc(at, size * 0.2f, pal.rim);
}

}  // namespace

const MinimapView::Palette& MinimapView::palette(bool highContrast) {
    // A crimson bike, darker than the gold target: a red-green deficiency loses their hue, not their
    // lightness.
    static const Palette normal{Color::rgb(0.16f, 0.2f, 0.17f, 0.92f),
                                Color::rgb(0.62f, 0.64f, 0.66f),
                                Color::rgb(0.86f, 0.08f, 0.24f),
                                Color::rgb(1, 0.8f, 0.15f),
                                Color::rgb(0.8f, 0.62f, 1),
                                Color::rgb(0.08f, 0.08f, 0.08f, 0.9f),
                                Color::rgb(0.03f, 0.2f, 0.3f),
                                1.3f,
                                false};
    // Near-black ground and darker streets under white, yellow and blue marks with black rims: apart in
    // lightness as well as hue, which is what a red-green deficiency leaves.
    static const Palette strong{Color::rgb(0.02f, 0.02f, 0.03f, 0.96f),
                                Color::rgb(0.36f, 0.37f, 0.39f),
                                Color::rgb(1, 1, 1),
                                Color::rgb(1, 0.9f, 0),
                                Color::rgb(1, 0.45f, 0.9f),
                                Color::rgb(0, 0, 0),
                                Color::rgb(1, 1, 1),
                                1.55f,
                                true};
    return highContrast ? strong : normal;
}

void MinimapView::edgeChevron(Painter& p, UiRenderer* writer, const Palette& pal, Vec2 at, Vec2 out,
                              float metresAway, float mapSize) {
    // The target's diamond on the edge with a wedge pointing out of the map, the distance just inside it.
    const float a = mapSize * 0.09f;
    arrowhead(p, at + out * (a * 0.45f), out, a * 0.6f, pal.target, pal.rim, pal.rimGrow);
    diamond(p, at, a * 0.62f, pal);
    if (!writer) return;
    const float h = mapSize * 0.09f, w = mapSize * 0.36f;
    Vec2 label = at - out * (a * 0.6f + h * 0.9f);
    ui::Rect box{label - Vec2(w, h) * 0.5f, {w, h}};
    p.rect(box, Color::rgb(0, 0, 0, 0.6f), h * 0.3f);
    writer->text(ui::metresText(metresAway), box, h * 0.7f, Color::rgb(1, 1, 1), int(ui::Align::Center),
                 true);
}

void MinimapView::route(Painter& p, const Palette& pal, const std::vector<Vec2>& points, float w, Color c) {
    auto band = [&](float width, Color colour) {
        for (size_t i = 0; i + 1 < points.size(); ++i) p.line(points[i], points[i + 1], width, colour);
        for (size_t i = 1; i + 1 < points.size(); ++i)
            p.disc(points[i], width * 0.5f, colour);  // round corners
    };
    if (pal.routeRim) band(w + 4, pal.rim);
    band(w, c);
    // Chevrons at even steps along the way, pointing towards the target: a pattern no street or marker has.
    const float spacing = w * 3.2f, h = w * 0.62f, stroke = std::max(1.2f, w * 0.24f);
    float next = spacing * 0.5f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 d = points[i + 1] - points[i];
        float len = glm::length(d);
        if (len <= 0) continue;
        Vec2 dir = d / len, side{-dir.y, dir.x};
        for (; next < len; next += spacing) {
            Vec2 at = points[i] + dir * next, tip = at + dir * (h * 0.45f);
            p.line(at - dir * (h * 0.45f) + side * (h * 0.5f), tip, stroke, pal.chevron);
            p.line(at - dir * (h * 0.45f) - side * (h * 0.5f), tip, stroke, pal.chevron);
        }
        next -= len;
    }
}

bool MinimapView::draw(GameObject& element, const ui::Rect& r, Painter& p, UiRenderer* writer) {
    if (element.name != kElementName) return false;
    const Palette& pal = palette(Engine::current().accessibility().highContrast);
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
    p.rect(r, pal.ground, radius);
    p.setClip(r);
    if (RoadNetwork* roads = LiveComponent::check(RoadNetwork::current()); roads && roads->graph) {
        const RoadGraph& g = *roads->graph;
        for (const RoadGraph::Edge& e : g.edges()) {
            Vec2 a = toMap(g.nodes()[e.a].position), b = toMap(g.nodes()[e.b].position);
            p.line(a, b, std::max(2.f, e.width * scale), pal.street);
        }
    }
    // The stops, small squares beside the streets, under the route and the markers.
    const float stop = r.size.y * 0.034f;
    for (Vec2 s : Minimap::stops()) {
        Vec2 m = toMap(s);
        if (!r.contains(m)) continue;
        p.rect({m - Vec2(stop * pal.rimGrow * 0.5f), Vec2(stop * pal.rimGrow)}, pal.rim, stop * 0.15f);
        p.rect({m - Vec2(stop * 0.5f), Vec2(stop)}, pal.stop, stop * 0.1f);
    }
    // The way to the active target along the streets, over the roads and under the markers.
    if (const std::vector<Vec2>& way = Minimap::route(); way.size() >= 2) {
        std::vector<Vec2> onMap;
        onMap.reserve(way.size());
        for (Vec2 w : way) onMap.push_back(toMap(w));
        route(p, pal, onMap, std::max(4.f, routeWidth * scale), Minimap::routeColor());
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
        if (!active) {
            float size = r.size.y * 0.022f;
            p.disc(m, size * pal.rimGrow, pal.rim);
            p.disc(m, size, pal.stop);
            continue;
        }
        Vec2 inner = r.size * 0.5f - Vec2(radius * 1.2f);
        Vec2 d = m - mid;
        if (float k = std::max(std::abs(d.x) / inner.x, std::abs(d.y) / inner.y); k > 1) {
            Vec2 away = Vec2(w.x, w.z) - Vec2(centre.x, centre.z);
            edgeChevron(p, writer, pal, mid + d / k, glm::normalize(d), glm::length(away), r.size.y);
            continue;
        }
        diamond(p, m, r.size.y * 0.075f, pal);
    }
    // The bike: an arrowhead pointing up, always in the middle.
    arrowhead(p, mid, {0, -1}, r.size.y * 0.11f, pal.bike, pal.rim, pal.rimGrow);
    p.clearClip();
    return true;
}

}  // namespace platform::sdl
