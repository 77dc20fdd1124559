// The shipped city and its road network: every mission stop on a lane along its street, one connected network
// that routes by time, buildings and furniture off the roads, few meshes and one static collider object, and
// the minimap fed with roads, the bike's pose and markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/ai/RoadGraph.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/TextureAtlas.h"
#include "scenes/MotorbikeObject.h"
#include "scenes/city/City.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/CityTextures.h"
#include "scenes/city/MissionStops.h"

using namespace platform;
namespace city = scenes::city;

namespace {

Vec2 yawDirection(float yaw) {
    float r = yaw * 3.14159265f / 180.f;
    return {std::sin(r), std::cos(r)};  // yaw 0 faces +Z, yaw 90 faces +X
}

std::vector<city::BikePose> allPoses() {
    std::vector<city::BikePose> out;
    for (const auto& m : city::missionStops()) {
        out.push_back(m.start);
        out.insert(out.end(), m.tasks.begin(), m.tasks.end());
    }
    return out;
}

TEST(City, EveryMissionPoseIsOnALaneOfAStreetRunningAlongItsYaw) {
    const RoadGraph& g = *city::layout().roads;
    for (const city::BikePose& p : allPoses()) {
        Vec2 at(p.x, p.z), dir = yawDirection(p.yaw);
        bool found = false;
        for (int e = 0; e < int(g.edges().size()) && !found; ++e) {
            Vec2 a = g.nodes()[g.edges()[e].a].position, b = g.nodes()[g.edges()[e].b].position;
            Vec2 d = glm::normalize(b - a);
            if (std::abs(glm::dot(d, dir)) < 0.999f) continue;
            float along = glm::dot(at - a, d), across = std::abs(glm::dot(at - a, Vec2(d.y, -d.x)));
            found = along >= 0 && along <= glm::length(b - a) && across <= g.edges()[e].width * 0.5f - 1.f;
        }
        EXPECT_TRUE(found) << "(" << p.x << ", " << p.z << ") yaw " << p.yaw;
        EXPECT_NEAR(p.y, city::kStreetHeight, 0.3f);
    }
}

TEST(City, TheNetworkIsConnectedAndRoutesReachEveryStop) {
    const RoadGraph& g = *city::layout().roads;
    EXPECT_TRUE(g.connected());
    auto poses = allPoses();
    for (size_t i = 0; i + 1 < poses.size(); ++i) {
        Vec2 from(poses[i].x, poses[i].z), to(poses[i + 1].x, poses[i + 1].z);
        auto path = g.route(from, yawDirection(poses[i].yaw), to);
        ASSERT_GE(path.size(), 2u);
        // Ends on the street's axis beside the stop.
        EXPECT_NEAR(glm::length(path.back() - to), g.nearestOnAxis(to).distance, 0.01f);
        for (Vec2 p : path) EXPECT_TRUE(g.onRoad(p)) << "route leaves the streets";
    }
}

TEST(City, BuildingsAndFurnitureStandOffTheRoadsAndEveryStopHasAShelter) {
    const auto& c = city::layout();
    const RoadGraph& g = *c.roads;
    EXPECT_GT(c.buildings.size(), 150u);
    for (const auto* list : {&c.buildings, &c.props})
        for (const city::Box& b : *list) {
            Vec2 h(b.size.x * 0.5f, b.size.z * 0.5f);
            for (Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, -1), Vec2(1, 1), Vec2(0, 0)}) {
                Vec2 p = Vec2(b.center.x, b.center.z) + corner * h;
                ASSERT_FALSE(g.onRoad(p, -0.05f))
                    << "box at (" << b.center.x << ", " << b.center.z << ") on a road";
            }
        }
    for (const city::BikePose& p : allPoses()) {
        float nearest = 1e9f;
        for (const auto& s : c.busStops)
            nearest = std::min(nearest, glm::length(Vec2(s.shelter.x, s.shelter.z) - Vec2(p.x, p.z)));
        // A stop whose cut-scene camera circles it has its shelter just outside the circle.
        float allowed = 16.f;
        for (const city::Clearing& k : c.clearings)
            if (glm::length(k.centre - Vec2(p.x, p.z)) < k.radius)
                allowed = std::max(allowed, k.radius + 6.f);
        EXPECT_LT(nearest, allowed) << "no shelter near (" << p.x << ", " << p.z << ")";
    }
    float heightMin = 1e9f, heightMax = 0;
    for (const auto& b : c.buildings) {
        heightMin = std::min(heightMin, b.size.y);
        heightMax = std::max(heightMax, b.size.y);
    }
    EXPECT_GT(heightMax - heightMin, 20.f) << "varied skyline";
}

TEST(RoadGraph, RoutesByTimeAndChargesForTurningRound) {
    RoadGraph g;
    int a = g.addNode({0, 0}), b = g.addNode({100, 0}), c = g.addNode({100, 100}), d = g.addNode({0, 100});
    g.addEdge(a, b, 10, 1, 10);
    g.addEdge(b, c, 10, 1, 10);
    g.addEdge(c, d, 10, 1, 30);
    g.addEdge(d, a, 10, 1, 30);
    // From the middle of a-b, facing b, to the middle of b-c.
    auto viaB = g.route({50, 0}, {1, 0}, {100, 50});
    ASSERT_EQ(viaB.size(), 3u);
    EXPECT_EQ(viaB[1], Vec2(100, 0));
    // To the middle of c-d: back through a and the fast roads beats the slow way round, even turning round.
    auto fast = g.route({50, 0}, {1, 0}, {50, 100});
    ASSERT_EQ(fast.size(), 4u);
    EXPECT_EQ(fast[1], Vec2(0, 0));
    EXPECT_EQ(fast[2], Vec2(0, 100));
    // A stop just behind: turn round on the spot, unless that costs more than riding on to the junction.
    auto back = g.route({50, 0}, {1, 0}, {40, 0});
    EXPECT_EQ(back.size(), 2u);
    auto onward = g.route({50, 0}, {1, 0}, {40, 0}, 1000);
    ASSERT_GE(onward.size(), 3u);
    EXPECT_EQ(onward[1], Vec2(100, 0));
    // Start and goal at one point still make a path of two points.
    EXPECT_EQ(g.route({30, 0}, {1, 0}, {30, 0}).size(), 2u);
}

TEST(RoadGraph, LanesRunOnTheRightOfEachDirection) {
    RoadGraph g;
    int a = g.addNode({0, 0}), b = g.addNode({0, 100});  // a street running +Z
    g.addEdge(a, b, 20, 2, 15);
    auto lanes = g.lanes();
    ASSERT_EQ(lanes.size(), 4u);
    for (const auto& l : lanes) {
        Vec2 d = glm::normalize(l.to - l.from);
        float offset = l.from.x;  // +X is on the right when facing +Z
        EXPECT_GT(offset * d.y, 0) << "keeps right";
        EXPECT_TRUE(std::abs(std::abs(offset) - 2.5f) < 0.01f || std::abs(std::abs(offset) - 7.5f) < 0.01f);
    }
    auto lane = g.nearestLane({1, 50}, {0, -1});  // facing -Z near the +Z lane: the -Z lane wins
    EXPECT_LT(lane.direction.y, 0);
    EXPECT_FLOAT_EQ(lane.point.x, -2.5f);
}

TEST(City, TheSceneMergesStaticGeometryAndFeedsTheMinimap) {
    Engine engine;
    GameObject* bike = nullptr;
    engine.setBuildList({[&](Scene& s) {
        city::build(s);
        bike = scenes::buildMotorbike(s);
        bike->transform().setPositionAndRotation({-300, city::kStreetHeight, 47.8f}, yawDegrees(90));
        GameObject* stop = s.createObject("Stop");
        stop->transform().localPosition = {100, city::kStreetHeight, 181};
        stop->addComponent<MapItem>();
    }});
    engine.loadFirstScene(0);
    engine.runFrames(2);

    // The streets, blocks and furniture in a few merged meshes and one collider object, the repeated props
    // (trees, lamp heads and posts, shelters) as copies of one mesh each; beside them one place (body and
    // sign) and one solid object at each stop's lot.
    int renderers = 0, colliderObjects = 0;
    size_t copies = 0, kinds = 0;
    const int lots = int(city::layout().plots.size());
    for (auto& o : engine.activeScene()->objects()) {
        if (!o->activeInHierarchy()) continue;
        auto* r = o->getComponent<MeshRenderer>();
        if (r && r->instances) {
            ++kinds;
            copies += r->instances->size();
        } else if (r && o->name != "Body") {
            ++renderers;
        }
        if (o->getComponent<Collider>() && o.get() != bike) ++colliderObjects;
    }
    EXPECT_LE(renderers, 8 + 2 * lots);
    EXPECT_GE(kinds, 4u);
    EXPECT_EQ(copies,
              city::layout().trees.size() + 2 * city::layout().lamps.size() + city::layout().busStops.size())
        << "every tree, lamp head and post, and shelter";
    EXPECT_EQ(colliderObjects, 1 + lots);
    EXPECT_EQ(PhysicsWorld::current()->bodiesInWorld(), 2 + lots);  // the city, the places and the bike

    ASSERT_NE(Minimap::roads(), nullptr);
    EXPECT_EQ(Minimap::roads(), city::layout().roads);
    auto pose = Minimap::bikePose();
    EXPECT_TRUE(pose.known);
    EXPECT_NEAR(pose.position.x, -300, 0.5f);
    EXPECT_NEAR(pose.yaw, 90, 1);
    auto markers = Minimap::markers();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_TRUE(markers[0].current);
    EXPECT_EQ(markers[0].position, Vec2(100, 181));
    Minimap::removeCurrentMarker();
    EXPECT_TRUE(Minimap::markers().empty()) << "gone at once";
}

TEST(City, SurfacesSampleOnlyTheCitysOwnTilesAndWallsDarkenTowardsTheirFoot) {
    Engine engine;
    engine.setBuildList({[](Scene& s) { city::build(s); }});
    engine.loadFirstScene(0);
    const city::CityTextures tiles = city::cityTextures(render::TextureAtlas::current());
    auto inside = [](Vec2 uv, const UvRect& r) {
        const float e = 1e-5f;
        return uv.x >= r.min.x - e && uv.x <= r.max.x + e && uv.y >= r.min.y - e && uv.y <= r.max.y + e;
    };
    struct Expect {
        const char* object;
        std::vector<UvRect> tiles;
    };
    std::vector<UvRect> facades;
    for (const auto& f : tiles.facades) facades.insert(facades.end(), {f.upper, f.ground});
    std::vector<UvRect> buildingTiles = facades;
    buildingTiles.insert(buildingTiles.end(), tiles.roofs.begin(), tiles.roofs.end());
    const Expect expected[] = {
        {"Roads", {tiles.asphalt, tiles.paint}},
        {"Ground", {tiles.grass, tiles.pavement, tiles.kerb}},
        {"Buildings", buildingTiles},
    };
    for (const Expect& e : expected) {
        GameObject* o = engine.find(e.object);
        ASSERT_NE(o, nullptr) << e.object;
        const Mesh& m = *o->getComponent<MeshRenderer>()->mesh;
        SCOPED_TRACE(e.object);
        ASSERT_FALSE(m.uvs.empty());
        std::vector<int> used(e.tiles.size(), 0);
        for (size_t i = 0; i < m.uvs.size(); ++i) {
            const Vec2 uv = m.uvs[i];
            const UvRect tile = i < m.tiles.size() ? m.tiles[i] : UvRect::wholeAtlas();
            // A repeating surface names its tile; one laid once samples inside it.
            auto hit = std::find(e.tiles.begin(), e.tiles.end(), tile);
            if (tile == UvRect::wholeAtlas()) {
                if (uv == Vec2(0)) continue;  // untextured parts: the atlas's plain corner
                hit = std::find_if(e.tiles.begin(), e.tiles.end(),
                                   [&](const UvRect& r) { return inside(uv, r); });
            }
            ASSERT_NE(hit, e.tiles.end()) << "a UV outside the city's tiles: " << uv.x << "," << uv.y;
            ++used[size_t(hit - e.tiles.begin())];
        }
        for (size_t i = 0; i < used.size(); ++i) EXPECT_GT(used[i], 0) << "tile " << i << " never laid";
    }
    // Facade corners at a wall's foot are darker than those a storey up, on the same wall colour.
    const Mesh& b = *engine.find("Buildings")->getComponent<MeshRenderer>()->mesh;
    double foot = 0, up = 0;
    int feet = 0, ups = 0;
    for (size_t i = 0; i < b.uvs.size(); ++i) {
        if (std::abs(b.normals[i].y) > 0.5f || b.uvs[i] == Vec2(0)) continue;  // walls only
        float lum = b.colors[i].x + b.colors[i].y + b.colors[i].z;
        if (b.positions[i].y < 0.01f) foot += lum, ++feet;
        if (std::abs(b.positions[i].y - city::CityTextures::kGroundFloor) < 0.01f) up += lum, ++ups;
    }
    ASSERT_GT(feet, 100);
    ASSERT_GT(ups, 100);
    EXPECT_LT(foot / feet, 0.7 * up / ups);
}

}  // namespace
