// Screenshots of the guides through a real window (SDL_VIDEODRIVER=offscreen under ctest): the waypoint arrow
// over the motorbike with the target ahead, to the left and behind, read back for the way the arrow points on
// screen; the minimap with a far target, its route drawn along the streets and the edge chevron; the
// minimap's bike, target, stops and route told apart by shape and, for red-green deficiencies too, by colour.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/Camera.h"
#include "platform/ai/RoadGraph.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/minimap/Minimap.h"
#include "platform/sdl/MinimapView.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/gameplay/GuideModels.h"
#include "scenes/gameplay/RouteGuide.h"
#include "support/ColourVision.h"
#include "support/GameplayHarness.h"
#include "support/PixelCheck.h"
#include "support/Screenshots.h"
#include "support/SilentWindow.h"

namespace {

using namespace platform;
using pixelcheck::Box;
using pixelcheck::count;
using testsupport::rgb255;
using testsupport::saved;

// The centre of the pixels within `tolerance` of a colour in a box, and how many there are.
struct Blob {
    Vec2 centre{0};
    int pixels = 0;
};
Blob blob(const ui::Pixels& p, Box b, Vec3 color, float tolerance) {
    Blob out;
    Vec2 sum(0);
    for (int y = std::max(0, b.y); y < std::min(p.height, b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(p.width, b.x + b.w); ++x)
            if (pixelcheck::near(pixelcheck::at(p, x, y), color, tolerance)) {
                sum += Vec2(x, y);
                ++out.pixels;
            }
    if (out.pixels) out.centre = sum / float(out.pixels);
    return out;
}

// Degrees between two picture directions.
float angleBetween(Vec2 a, Vec2 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)));
}

class GuideScreenshot : public testsupport::SilentWindowTest {
protected:
    void ride(missiontest::Gameplay& g) {
        window->attach(g.engine);
        g.start();
        g.dismissBriefing();
        frames(30);
    }
    // Turns the standing bike to `yaw` and lets the chase camera settle behind it.
    void face(missiontest::Gameplay& g, Vec3 at, float yaw) {
        g.bike()->transform().setPositionAndRotation(at, yawDegrees(yaw));
        frames(100);
    }
};

// Bearing (yaw, degrees) from a to b in the ground plane.
float bearing(Vec3 a, Vec3 b) {
    return glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
}

// The minimap in a picture `width` pixels wide, heading up round the bike, as the map view lays it out.
struct MapInPicture {
    Vec2 min, size, mid, bike, fwd, right;
    Vec2 toMap(Vec2 world) const {
        Vec2 d = world - bike;
        return mid + Vec2(glm::dot(d, right), -glm::dot(d, fwd)) * (size.y / 260.f);
    }
    bool inside(Vec2 p, float inset) const {
        return p.x > min.x + inset && p.y > min.y + inset && p.x < min.x + size.x - inset &&
               p.y < min.y + size.y - inset;
    }
};
MapInPicture mapIn(const missiontest::Gameplay& g, int width) {
    ui::Rect r = g.object("MiniMap")->getComponent<ui::RectTransform>()->rect();
    const float k = ui::Canvas::scale() * float(width) / ui::Canvas::screenSize().x;
    const Vec3 bp = g.bike()->transform().position(), bf = g.bike()->transform().forward();
    const Vec2 fwd = glm::normalize(Vec2(bf.x, bf.z));
    return {r.min * k, r.size * k, (r.min + r.size * 0.5f) * k, {bp.x, bp.z}, fwd, {fwd.y, -fwd.x}};
}

TEST_F(GuideScreenshot, ArrowPointsAtTheTargetAheadLeftAndBehind) {
    missiontest::Gameplay g(1);
    ride(g);
    GameObject* target = g.activeTarget(1);
    ASSERT_NE(target, nullptr);
    const Vec3 start = g.bike()->transform().position();
    const float toTarget = bearing(start, target->transform().position());
    struct Case {
        const char* name;
        float turn;     // bike yaw relative to the target's bearing
        Vec2 onScreen;  // the way the arrow must point in the picture (y down)
    };
    for (const Case& c :
         {Case{"ahead", 0, {0, -1}}, Case{"left", 90, {-1, 0}}, Case{"behind", 180, {0, 1}}}) {
        SCOPED_TRACE(c.name);
        face(g, start, toTarget + c.turn);
        ui::Pixels px = saved(window->capture(), std::string("arrow-") + c.name);
        ASSERT_EQ(px.width, 1280);

        // Around the arrow's place on screen: its yellow head and orange shaft.
        Camera* cam = Camera::main();
        Vec3 at = cam->worldToScreenPoint(g.object("ArrowModel")->transform().position());
        float s = float(px.width) / ui::Canvas::screenSize().x;
        Vec2 centre{at.x * s, px.height - at.y * s};
        Box around{int(centre.x) - 220, int(centre.y) - 200, 440, 400};
        Blob head = blob(px, around, rgb255(scenes::gameplay::kArrowHead), 30);
        Blob shaft = blob(px, around, rgb255(scenes::gameplay::kArrowShaft), 30);
        // Chunky: both parts are big patches on a 1280x720 picture, not a dash.
        EXPECT_GT(head.pixels, 2000);
        EXPECT_GT(shaft.pixels, 600);
        Vec2 points = head.centre - shaft.centre;
        EXPECT_GT(glm::length(points), 15.f);
        EXPECT_LT(angleBetween(points, c.onScreen), 20.f)
            << "arrow points (" << points.x << ", " << points.y << ") on screen";

        // The distance beside it, in metres, in white.
        GameObject* box = g.object("ArrowDistance");
        ASSERT_TRUE(box->activeInHierarchy());
        Vec3 d = target->transform().position() - g.bike()->transform().position();
        EXPECT_EQ(g.object("ArrowDistanceText")->getComponent<ui::Label>()->text,
                  platform::ui::metresText(std::hypot(d.x, d.z)));
        ui::Rect r = box->getComponent<ui::RectTransform>()->rect();
        float k = ui::Canvas::scale() * s;
        Box label{int(r.min.x * k), int(r.min.y * k), int(r.size.x * k), int(r.size.y * k)};
        EXPECT_GT(pixelcheck::count(px, label, {255, 255, 255}, 40), 150);
        EXPECT_LT(blob(px, label, rgb255(scenes::gameplay::kArrowHead), 30).pixels, 50) << "not on the arrow";
    }
}

// A junction of the road graph about `metres` from `p`, or the farthest one below that.
Vec2 junctionAbout(const RoadGraph& g, Vec2 p, float metres) {
    Vec2 best = p;
    float bestErr = 1e30f;
    for (const RoadGraph::Node& n : g.nodes()) {
        float err = std::abs(glm::length(n.position - p) - metres);
        if (err < bestErr) {
            bestErr = err;
            best = n.position;
        }
    }
    return best;
}

TEST_F(GuideScreenshot, FarTargetMinimapRouteAndColumn) {
    missiontest::Gameplay g(1);
    ride(g);
    GameObject* target = g.activeTarget(1);
    ASSERT_NE(target, nullptr);
    const RoadGraph& roads = *RoadNetwork::current()->graph;
    const Vec3 t = target->transform().position();
    Vec2 from = junctionAbout(roads, {t.x, t.z}, 250);
    float away = glm::length(from - Vec2(t.x, t.z));
    ASSERT_GT(away, 200);
    const Vec3 at{from.x, roads.height + 0.5f, from.y};
    // Facing the target, with it a little to the right: its column stands clear of the arrow and the
    // countdown.
    face(g, at, bearing(at, t) - 12);
    ui::Pixels px = saved(window->capture(), "far-target");
    const float s = float(px.width) / ui::Canvas::screenSize().x;
    const MapInPicture map = mapIn(g, px.width);
    const Vec2 mapMin = map.min, mapSize = map.size, mid = map.mid;
    auto toMap = [&](Vec2 w) { return map.toMap(w); };
    auto insideMap = [&](Vec2 p, float inset) { return map.inside(p, inset); };

    // The route: in its colour all along its way across the map, on the streets it was planned on.
    const std::vector<Vec2>& route = Minimap::route();
    ASSERT_GE(route.size(), 2u);
    const Vec3 routeColour = rgb255(scenes::gameplay::kRouteColor);
    int samples = 0, coloured = 0;
    for (size_t i = 0; i + 1 < route.size(); ++i)
        for (float f = 0; f < 1; f += 0.005f) {
            Vec2 w = glm::mix(route[i], route[i + 1], f);
            EXPECT_TRUE(roads.onRoad(w)) << w.x << ", " << w.y;
            Vec2 m = toMap(w);
            // Clear of the map's rim, the bike's arrow in the middle and the chevron's label at the edge.
            if (!insideMap(m, 16) || glm::length(m - mid) < 14 || m.y < mapMin.y + mapSize.y * 0.35f)
                continue;
            ++samples;
            // The chevrons along it cover a pixel here and there: the band's colour shows right beside them.
            coloured += count(px, {int(m.x) - 1, int(m.y) - 1, 3, 3}, routeColour, 40) > 0;
        }
    EXPECT_GT(samples, 30);
    EXPECT_GT(coloured, samples * 9 / 10) << coloured << " of " << samples << " route samples";

    // The far target: a chevron on the map's edge on the way to it.
    Vec2 toTarget = toMap({t.x, t.z}) - mid;
    ASSERT_FALSE(insideMap(mid + toTarget, 0)) << "the target lies beyond the map";
    Vec2 inner = mapSize * 0.5f - Vec2(mapSize.y * 0.08f * 1.2f);
    Vec2 edge = mid + toTarget / std::max(std::abs(toTarget.x) / inner.x, std::abs(toTarget.y) / inner.y);
    Box chevron{int(edge.x) - 14, int(edge.y) - 14, 28, 28};
    EXPECT_GT(pixelcheck::count(px, chevron, {255, 204, 38}, 30), 60);

    // The ribbon: chevrons in the route's colour on the road ahead of the bike.
    Box road{int(mapMin.x + mapSize.x) + 10, px.height / 3, px.width - int(mapMin.x + mapSize.x) - 10,
             px.height / 2};
    EXPECT_GT(pixelcheck::count(px, road, routeColour, 45), 600);

    // The column of light, 250 m away through the fog: the same view without it differs, yellower, all up its
    // length above the roofs.
    GameObject* column = target->findChild("LightColumn");
    ASSERT_NE(column, nullptr);
    column->setActive(false);
    frames(1);
    ui::Pixels without = window->capture();
    column->setActive(true);
    Camera* cam = Camera::main();
    Vec3 foot = cam->worldToScreenPoint(t), top = cam->worldToScreenPoint(t + Vec3(0, 60, 0));
    ASSERT_GT(foot.z, 200.f);
    int cx = int(foot.x * s), y0 = int(px.height - top.y * s), y1 = int(px.height - foot.y * s);
    ASSERT_GT(y1 - y0, 40);
    int yellower = 0, rows = 0;
    for (int y = std::max(0, y0); y < std::min(px.height, y1); y += 2) {
        ++rows;
        bool any = false;
        for (int x = std::max(0, cx - 6); x < std::min(px.width, cx + 7); ++x) {
            Vec3 a = pixelcheck::at(px, x, y), b = pixelcheck::at(without, x, y);
            any |= (a.x - a.z) - (b.x - b.z) > 20;
        }
        yellower += any;
    }
    EXPECT_GT(yellower, rows * 3 / 4) << yellower << " of " << rows << " rows of the column";

    // The column against the road's chevrons, as a red-green deficiency sees them, in either palette: the
    // column's pixels as they show over the city, the chevrons' as the picture has them.
    for (bool strong : {false, true}) {
        SCOPED_TRACE(strong ? "high contrast" : "normal colours");
        g.engine.accessibility().highContrast = strong;
        frames(2);
        ui::Pixels with = saved(window->capture(), strong ? "far-target-high-contrast" : "far-target-column");
        column->setActive(false);
        frames(1);
        ui::Pixels bare = window->capture();
        column->setActive(true);
        Vec3 sum(0);
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(px.height, y1); ++y)
            for (int x = std::max(0, cx - 6); x < std::min(px.width, cx + 7); ++x)
                if (Vec3 a = pixelcheck::at(with, x, y); glm::length(a - pixelcheck::at(bare, x, y)) > 40) {
                    sum += a;
                    ++n;
                }
        ASSERT_GT(n, 40);
        Vec3 chevrons(0);
        int m = 0;
        for (int y = road.y; y < road.y + road.h; ++y)
            for (int x = road.x; x < road.x + road.w; ++x)
                if (Vec3 c = pixelcheck::at(with, x, y); pixelcheck::near(c, routeColour, 45)) {
                    chevrons += c;
                    ++m;
                }
        ASSERT_GT(m, 300);
        chevrons /= float(m);
        for (auto v : {colourvision::Vision::Normal, colourvision::Vision::Protanopia,
                       colourvision::Vision::Deuteranopia}) {
            SCOPED_TRACE(colourvision::name(v));
            EXPECT_GT(colourvision::deltaE(sum / float(n), chevrons, v), 25.f);
        }
    }
}

// The most common colour in a box (pixels binned to 32 levels a channel, the fullest bin's mean).
Vec3 commonColour(const ui::Pixels& p, Box b) {
    std::map<int, std::pair<int, Vec3>> bins;
    for (int y = std::max(0, b.y); y < std::min(p.height, b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(p.width, b.x + b.w); ++x) {
            Vec3 c = pixelcheck::at(p, x, y);
            auto& [n, sum] = bins[(int(c.x) >> 3) << 10 | (int(c.y) >> 3) << 5 | int(c.z) >> 3];
            ++n;
            sum += c;
        }
    std::pair<int, Vec3> best{0, Vec3(0)};
    for (auto& [key, bin] : bins)
        if (bin.first > best.first) best = bin;
    return best.first ? best.second / float(best.first) : Vec3(0);
}

// The outline of the pixels of one colour in a box: the share of their bounding box they cover, and the share
// of them whose mirror image across the box's middle row is of that colour too (1 for a shape symmetric top
// to bottom).
struct Shape {
    int pixels = 0;
    float fill = 0, mirrored = 0;
};
Shape shapeOf(const ui::Pixels& p, Box b, Vec3 colour, float tolerance) {
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < p.width && y < p.height &&
               pixelcheck::near(pixelcheck::at(p, x, y), colour, tolerance);
    };
    int x0 = b.x + b.w, y0 = b.y + b.h, x1 = b.x, y1 = b.y;
    Shape s;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x)
            if (in(x, y)) {
                ++s.pixels;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (!s.pixels) return s;
    int mirrored = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) mirrored += in(x, y) && in(x, y0 + y1 - y);
    s.fill = float(s.pixels) / float((x1 - x0 + 1) * (y1 - y0 + 1));
    s.mirrored = float(mirrored) / float(s.pixels);
    return s;
}

TEST_F(GuideScreenshot, MinimapMarksDifferInShapeAndStayApartForRedGreenDeficiencies) {
    using colourvision::Vision;
    missiontest::Gameplay g(1);
    ride(g);
    GameObject* target = g.activeTarget(1);
    ASSERT_NE(target, nullptr);
    const RoadGraph& roads = *RoadNetwork::current()->graph;
    const Vec3 t = target->transform().position();
    // A place on a street 75 to 105 m from the target with another stop near enough to be on the map too.
    const Vec2 goalAt{t.x, t.z};
    std::optional<Vec2> from;
    for (const RoadGraph::Edge& e : roads.edges())
        for (float f = 0; f <= 1 && !from; f += 0.05f) {
            Vec2 p = glm::mix(roads.nodes()[e.a].position, roads.nodes()[e.b].position, f);
            float away = glm::length(p - goalAt);
            if (away < 75 || away > 105) continue;
            for (Vec2 stop : Minimap::stops())
                if (glm::length(stop - goalAt) > 30 && glm::length(stop - p) < 105 &&
                    glm::length(stop - p) > 20)
                    from = p;
        }
    ASSERT_TRUE(from.has_value());
    const Vec3 at{from->x, roads.height + 0.5f, from->y};
    face(g, at, bearing(at, t) - 12);

    for (bool strong : {false, true}) {
        SCOPED_TRACE(strong ? "high contrast" : "normal colours");
        g.engine.accessibility().highContrast = strong;
        frames(2);
        ui::Pixels px = saved(window->capture(), strong ? "minimap-high-contrast" : "minimap-marks");
        const sdl::MinimapView::Palette& pal = sdl::MinimapView::palette(strong);
        const MapInPicture map = mapIn(g, px.width);
        const Vec2 mapMin = map.min, mapSize = map.size, mid = map.mid;
        auto toMap = [&](Vec2 w) { return map.toMap(w); };
        auto around = [](Vec2 c, float size) {
            return Box{int(c.x - size / 2), int(c.y - size / 2), int(size), int(size)};
        };

        // What each mark is drawn in, read off the picture: the bike's arrowhead in the middle, the target's
        // diamond (its fill beside the dark centre), the route where it runs clear of both.
        const float arrow = mapSize.y * 0.11f, diamond = mapSize.y * 0.075f;
        const Vec2 tm = toMap({t.x, t.z});
        ASSERT_GT(glm::length(tm - mid), 60.f);
        ASSERT_TRUE(tm.x > mapMin.x + 20 && tm.y > mapMin.y + 20) << "the target is on the map";
        const Vec3 bike = commonColour(px, around(mid - Vec2(0, arrow * 0.2f), 5));
        const Vec3 goal = commonColour(px, around(tm + Vec2(diamond * 0.42f, 0), 3));
        std::vector<Vec2> along;
        const std::vector<Vec2>& route = Minimap::route();
        for (size_t i = 0; i + 1 < route.size(); ++i)
            for (float f = 0; f < 1; f += 0.02f) {
                Vec2 m = toMap(glm::mix(route[i], route[i + 1], f));
                if (glm::length(m - mid) > arrow && glm::length(m - tm) > diamond) along.push_back(m);
            }
        ASSERT_GT(along.size(), 20u);
        std::vector<std::uint8_t> strip;
        for (Vec2 m : along) {
            Vec3 c = pixelcheck::at(px, int(m.x), int(m.y));
            for (float v : {c.x, c.y, c.z, 255.f}) strip.push_back(std::uint8_t(v));
        }
        const Vec3 way = commonColour({int(along.size()), 1, strip}, {0, 0, int(along.size()), 1});
        EXPECT_TRUE(pixelcheck::near(bike, rgb255(pal.bike), 30));
        EXPECT_TRUE(pixelcheck::near(goal, rgb255(pal.target), 30));
        EXPECT_TRUE(pixelcheck::near(way, rgb255(Minimap::routeColor()), 30));
        EXPECT_TRUE(pixelcheck::near(
            rgb255(Minimap::routeColor()),
            rgb255(strong ? scenes::gameplay::kRouteColorHighContrast : scenes::gameplay::kRouteColor), 1));

        // Apart to the eye with normal sight and with either red-green deficiency.
        for (Vision v : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia}) {
            SCOPED_TRACE(colourvision::name(v));
            EXPECT_GT(colourvision::deltaE(bike, goal, v), 30.f) << "bike and target";
            EXPECT_GT(colourvision::deltaE(bike, way, v), 30.f) << "bike and route";
            EXPECT_GT(colourvision::deltaE(goal, way, v), 30.f) << "target and route";
        }

        // And apart by shape: the arrowhead is not symmetric top to bottom, the diamond is and fills half its
        // box, a stop's square fills all of it; the route carries chevrons.
        Shape b = shapeOf(px, around(mid, arrow * 1.2f), bike, 40);
        Shape d = shapeOf(px, around(tm, diamond * 1.5f), goal, 40);
        EXPECT_GT(b.pixels, 60);
        EXPECT_GT(d.pixels, 60);
        EXPECT_LT(b.mirrored, 0.7f) << "the bike's arrowhead";
        EXPECT_GT(d.mirrored, 0.85f) << "the target's diamond";
        EXPECT_LT(d.fill, 0.65f);
        int stops = 0;
        for (Vec2 w : Minimap::stops()) {
            Vec2 m = toMap(w);
            if (!map.inside(m, 12) || glm::length(m - tm) < diamond * 1.5f) continue;
            Shape q = shapeOf(px, around(m, mapSize.y * 0.05f), rgb255(pal.stop), 30);
            EXPECT_GT(q.fill, 0.8f) << "a stop's square at " << m.x << ", " << m.y;
            EXPECT_GT(q.pixels, 12);
            ++stops;
        }
        EXPECT_GT(stops, 0) << "a stop on the map";
        int chevron = 0;
        for (Vec2 m : along) chevron += count(px, around(m, 3), rgb255(pal.chevron), 40) > 0;
        EXPECT_GT(chevron, int(along.size()) / 6) << "chevrons along the route";
    }
}

}  // namespace
