// The route to the active target: planned on the road graph with A*, kept while the rider follows it, planned
// again when they leave it or the target changes; and, in the real gameplay scene, handed to the minimap and
// painted on the road as chevrons that fade out ahead and near the target.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Mesh.h"
#include "platform/ai/RoadGraph.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/ai/Route.h"
#include "platform/ai/RoutePlanner.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/Label.h"
#include "scenes/gameplay/RouteGuide.h"
#include "support/GameplayHarness.h"

using namespace platform;

namespace {

// A 3 x 3 grid of junctions 100 m apart: (0,0) .. (200,200).
RoadGraph grid() {
    RoadGraph g;
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) g.addNode({100.f * x, 100.f * z});
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) {
            int i = z * 3 + x;
            if (x < 2) g.addEdge(i, i + 1, 10, 1, 14);
            if (z < 2) g.addEdge(i, i + 3, 10, 1, 14);
        }
    return g;
}

TEST(Route, MeasuresLocatesAndCutsAlongItsLength) {
    Route r({{0, 0}, {0, 100}, {50, 100}});
    EXPECT_FLOAT_EQ(r.length(), 150);
    struct Case {
        Vec2 p;
        float along, offset;
    };
    for (const Case& c : {Case{{3, 40}, 40, 3}, Case{{-5, -5}, 0, std::sqrt(50.f)}, Case{{25, 104}, 125, 4},
                          Case{{80, 100}, 150, 30}}) {
        Route::Place at = r.locate(c.p);
        EXPECT_NEAR(at.along, c.along, 1e-3f);
        EXPECT_NEAR(at.offset, c.offset, 1e-3f);
    }
    EXPECT_EQ(r.pointAt(120), Vec2(20, 100));
    EXPECT_EQ(r.directionAt(120), Vec2(1, 0));
    EXPECT_EQ(r.pointAt(-5), Vec2(0, 0));
    std::vector<Vec2> cut = r.between(50, 120);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0], Vec2(0, 50));
    EXPECT_EQ(cut[1], Vec2(0, 100));
    EXPECT_EQ(cut[2], Vec2(20, 100));
    // A route that comes back along its own street: the half near the last place counts.
    Route back({{0, 0}, {0, 100}, {0, 0}});
    EXPECT_NEAR(back.locateNear({1, 30}, 160).along, 170, 1e-3f);
    EXPECT_NEAR(back.locateNear({1, 30}, 20).along, 30, 1e-3f);
}

TEST(RoutePlanner, KeepsTheRouteWhileFollowedAndPlansAgainOffItOrForANewTarget) {
    RoadGraph g = grid();
    RoutePlanner p;
    const Vec2 target{200, 200};
    p.update(g, {2, 5}, {0, 1}, target);
    ASSERT_TRUE(p.active());
    EXPECT_EQ(p.plans(), 1);
    EXPECT_NEAR(p.route().length(), 395, 1);
    for (Vec2 q : p.route().points()) EXPECT_TRUE(g.onRoad(q));
    // Riding along it, in the lane: the same route, further along each time.
    float last = p.progress();
    for (float s = 20; s < 380; s += 20) {
        Vec2 at = p.route().pointAt(s), d = p.route().directionAt(s);
        p.update(g, at + Vec2(d.y, -d.x) * 2.5f, d, target);
        EXPECT_GT(p.progress(), last);
        last = p.progress();
    }
    EXPECT_EQ(p.plans(), 1);
    EXPECT_LT(p.remaining(), 40);
    // A wrong turn: 30 m down a side street is off the route; the new one starts where the rider is.
    RoutePlanner q;
    q.update(g, {0, 5}, {0, 1}, {200, 0});  // along z = 0 to the east
    ASSERT_EQ(q.plans(), 1);
    q.update(g, {0, 30}, {0, 1}, {200, 0});
    EXPECT_EQ(q.plans(), 2);
    EXPECT_LT(q.route().locate({0, 30}).offset, 1);
    EXPECT_NEAR(q.progress(), 0, 1);
    // The next task's target: planned again.
    q.update(g, {0, 30}, {0, 1}, {0, 200});
    EXPECT_EQ(q.plans(), 3);
    EXPECT_NEAR(q.route().length(), 170, 1);
    q.clear();
    EXPECT_FALSE(q.active());
}

TEST(RouteGuide, MapAndRibbonFollowTheRouteToTheActiveTarget) {
    missiontest::Gameplay g(1);
    g.start();
    g.dismissBriefing();
    g.runSeconds(0.5);
    auto* guide = g.object("RouteRibbon")->getComponent<scenes::gameplay::RouteGuide>();
    const RoadGraph& roads = *RoadNetwork::current()->graph;
    GameObject* target = g.activeTarget(1);
    ASSERT_NE(target, nullptr);
    Vec3 t = target->transform().position();

    // The minimap's route ends at the target's street, next to it, and runs on the roads.
    const std::vector<Vec2>& shown = Minimap::route();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_LT(glm::length(shown.back() - Vec2(t.x, t.z)), 12);
    for (Vec2 p : shown) EXPECT_TRUE(roads.onRoad(p));

    // The ribbon: chevrons from a few metres ahead, none further than the ribbon reaches or past the target,
    // faint where it fades.
    const Mesh& ribbon = *g.object("RouteRibbon")->getComponent<MeshRenderer>()->mesh;
    ASSERT_FALSE(ribbon.positions.empty());
    const Vec3 bike = g.bike()->transform().position();
    for (size_t i = 0; i < ribbon.positions.size(); ++i) {
        Vec3 p = ribbon.positions[i];
        EXPECT_NEAR(p.y, roads.height, 0.2f);
        EXPECT_LT(glm::length(Vec2(p.x - bike.x, p.z - bike.z)), guide->ribbonAhead + 10);
        EXPECT_TRUE(roads.onRoad({p.x, p.z}));
    }
    struct Fade {
        float ahead, remaining, alpha;
    };
    for (const Fade& f : {Fade{10, 300, 0.9f}, Fade{60, 300, 0.9f}, Fade{80, 300, 0.45f}, Fade{100, 300, 0},
                          Fade{10, 22.5f, 0.45f}, Fade{30, 30, 0}}) {
        EXPECT_NEAR(guide->ribbonAlpha(f.ahead, f.remaining), f.alpha, 0.01f)
            << f.ahead << " " << f.remaining;
    }

    // Picked up: the route now leads to the drop-off.
    const int before = guide->planner().plans();
    g.reachActive(1);
    g.runSeconds(missiontest::kCutScene);
    GameObject* next = g.activeTarget(1);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, target);
    g.runSeconds(0.2);
    EXPECT_GT(guide->planner().plans(), before);
    Vec3 n = next->transform().position();
    EXPECT_LT(glm::length(Minimap::route().back() - Vec2(n.x, n.z)), 12);
}

TEST(GuideLabels, DistanceReadsInWholeMetres) {
    for (auto [d, text] : {std::pair{0.2f, "0 m"},
                           {8.4f, "8 m"},
                           {99.6f, "100 m"},
                           {246, "250 m"},
                           {1254, "1250 m"},
                           {-3, "0 m"}})
        EXPECT_EQ(ui::metresText(d), text) << d;
}

}  // namespace
