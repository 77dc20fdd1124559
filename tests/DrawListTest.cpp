// What the renderer decides, without a display: the scene walked into a draw list (culled against the view
// and the fog's end, far cells swapped for stand-ins, opaque front to back, see-through back to front) and
// handed to the null backend; and every mesh the game builds wound the way its normals face, as back-face
// culling needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderScale.h"
#include "platform/render/SceneRenderer.h"
#include "scenes/models/Figure.h"
#include "scenes/models/TargetColumn.h"
#include "support/GameplayHarness.h"

namespace {

using namespace platform;
using render::NullBackend;
using render::Pass;

class DrawListTest : public ::testing::Test {
protected:
    // A scene with the camera at the origin looking down +Z, fog from 100 to 300 m; `content` adds the rest.
    void start(std::function<void(Scene&)> content) {
        engine.setBuildList({[content](Scene& s) {
            s.lighting.fogStart = 100;
            s.lighting.fogEnd = 300;
            GameObject* c = s.createObject("MainCamera");
            c->addComponent<Camera>()->farClip = 1000;
            c->transform().lookAt({0, 0, 1});
            content(s);
        }});
        engine.loadFirstScene(0);
        engine.runFrames(1);
    }
    const std::vector<NullBackend::Call>& draw() {
        renderer.snapshot(engine);
        renderer.build(engine, 1, list);
        backend.draw(list, 1280, 720);
        return backend.calls();
    }
    bool drawnAt(Vec3 at) {
        const auto& calls = backend.calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const NullBackend::Call& c) { return glm::length(c.position - at) < 0.01f; });
    }

    Engine engine;
    render::SceneRenderer renderer;
    render::DrawList list;
    NullBackend backend;
};

GameObject* building(Scene& s, Vec3 at, Color color = Color::rgb(0.6f, 0.6f, 0.6f)) {
    GameObject* o = s.createObject("Building");
    o->transform().setPosition(at);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = Mesh::box({10, 30, 10});
    r->color = color;
    return o;
}

TEST_F(DrawListTest, TheSkyIsTheLastOpaqueDrawAndBlobShadowsTheFirstSeeThroughOne) {
    {
        // Without a sky dome, the other tests show no sky among the draws.
        start([](Scene& s) {
            s.lighting.skyDome = true;
            building(s, {0, 0, 60});
            for (float z : {10.f, 20.f, 500.f}) {  // the last one beyond the fog's end
                GameObject* o = s.createObject("Walker");
                o->transform().setPosition({0, 0, z});
                o->addComponent<render::BlobShadow>();
            }
            GameObject* glass = building(s, {0, 0, 30}, Color::rgb(0.5f, 0.5f, 0.9f, 0.5f));
            glass->name = "Glass";
        });
        draw();
        ASSERT_EQ(list.opaqueCount, 2u) << "the building, then the sky";
        {
            const render::DrawItem& dome = list.items[1];
            EXPECT_TRUE(dome.material.unlit);
            EXPECT_FALSE(dome.material.fogged) << "the horizon is the fog's colour already";
            EXPECT_NEAR(glm::length(Vec3(dome.model[3]) - list.eye), 0, 1e-4f) << "round the eye";
            EXPECT_NEAR(glm::length(Vec3(dome.model[0])), 1000 * 0.98f, 1) << "inside the far plane";
        }
        // The two spots within the fog in one draw, before the see-through building.
        ASSERT_EQ(list.items.size(), list.opaqueCount + 2);
        const render::DrawItem& spots = list.items[list.opaqueCount];
        EXPECT_EQ(spots.count, 2 * 6);
        EXPECT_EQ(spots.pass, Pass::Transparent);
        EXPECT_LT(list.items.back().material.color.a, 1.f);
    }
}

TEST_F(DrawListTest, OnlyWhatIsInTheFrustumAndBeforeTheFogsEndIsDrawn) {
    start([](Scene& s) {
        building(s, {0, 0, -60});   // behind the camera
        building(s, {0, 0, 400});   // ahead, wholly beyond the fog's end
        building(s, {0, 0, 60});    // ahead, in view
        building(s, {200, 0, 60});  // off to the side, outside the field of view
    });
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(drawnAt({0, 0, 60}));
    EXPECT_EQ(list.stats.culledByFrustum, 2);
    EXPECT_EQ(list.stats.culledByFog, 1);
    EXPECT_EQ(backend.stats().drawCalls, 1);
    EXPECT_EQ(backend.stats().triangles, 12);
}

TEST_F(DrawListTest, WhatKeepsItsColourThroughTheFogIsDrawnBeyondIt) {
    start([](Scene& s) { building(s, {0, 0, 400})->getComponent<MeshRenderer>()->fogged = false; });
    draw();
    EXPECT_TRUE(drawnAt({0, 0, 400}));
}

TEST_F(DrawListTest, OpaqueDrawsGoFrontToBackThenSeeThroughOnesBackToFront) {
    start([](Scene& s) {
        for (float z : {80.f, 20.f, 50.f}) building(s, {0, 0, z});
        for (float z : {30.f, 90.f, 60.f}) building(s, {5, 0, z}, Color::rgb(1, 1, 1, 0.5f));
    });
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 6u);
    std::vector<float> opaque, seeThrough;
    for (const auto& c : calls) (c.pass == Pass::Opaque ? opaque : seeThrough).push_back(c.position.z);
    EXPECT_EQ(opaque, (std::vector<float>{20, 50, 80}));
    EXPECT_EQ(seeThrough, (std::vector<float>{90, 60, 30}));
    EXPECT_EQ(calls[0].pass, Pass::Opaque);
    EXPECT_EQ(calls[3].pass, Pass::Transparent);
}

TEST_F(DrawListTest, WhatLiesUnderTheRestIsDrawnAfterItHoweverNearItIs) {
    start([](Scene& s) {
        building(s, {0, 0, 80});
        GameObject* ground = building(s, {0, -16, 5});  // under the camera's feet, nearer than anything
        ground->getComponent<MeshRenderer>()->underlay = true;
        building(s, {0, 0, 40});
        building(s, {5, 0, 30}, Color::rgb(1, 1, 1, 0.5f))->getComponent<MeshRenderer>()->underlay = true;
    });
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 4u);
    std::vector<float> order;
    for (const auto& c : calls) order.push_back(c.position.z);
    EXPECT_EQ(order, (std::vector<float>{40, 80, 5, 30}))
        << "see-through ones still come after every opaque one";
}

TEST_F(DrawListTest, PropsAreLeftOutBeyondTheirDrawDistanceThoughTheFogWouldShowThem) {
    start([](Scene& s) {
        for (float z : {40.f, 120.f}) building(s, {0, 0, z})->getComponent<MeshRenderer>()->drawDistance = 60;
        building(s, {0, 0, 200});  // no draw distance: as far as the fog
        // Copies of one prop along the view, in cells of their own.
        auto* props = s.createObject("Props")->addComponent<MeshRenderer>();
        props->mesh = Mesh::box({1, 1, 1});
        props->drawDistance = 60;
        auto placements = std::make_shared<std::vector<Mat4>>();
        for (float z : {20.f, 90.f, 160.f, 230.f})
            placements->push_back(glm::translate(Mat4(1), Vec3(0, 0, z)));
        props->instances = placements;
    });
    const auto& calls = draw();
    std::vector<float> drawn;
    for (const auto& c : calls)
        if (!c.instances) drawn.push_back(c.position.z);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<float>{40, 200}));
    EXPECT_EQ(list.stats.instances, 1) << "only the copy at 20 m";
    EXPECT_EQ(list.stats.culledByDistance, 4) << "the building at 120 m and the copies at 90, 160 and 230 m";
    EXPECT_EQ(list.stats.culledByFog, 0);
}

// A city merged into one mesh is cut into cells: the cells behind the camera are left out, and far cells are
// drawn with the simplified stand-in.
TEST_F(DrawListTest, MergedMeshesAreCutIntoCellsAndFarCellsUseTheStandIn) {
    start([](Scene& s) {
        // In the middle of a column of cells, looking along it.
        GameObject* cam = s.find("MainCamera");
        cam->transform().setPosition({32, 0, 0});
        cam->transform().lookAt({32, 0, 1});
        GameObject* city = s.createObject("City");
        auto* r = city->addComponent<MeshRenderer>();
        r->mesh = std::make_shared<Mesh>();
        r->farMesh = std::make_shared<Mesh>();
        r->farDistance = 100;
        for (int i = -4; i < 4; ++i) {
            Vec3 at{32, 0, 64.f * float(i) + 32};
            r->mesh->addBox(at, {8, 20, 8}, Color{});
            r->mesh->addBox(at + Vec3(0, 11, 0), {6, 2, 6}, Color{});  // detail the stand-in lacks
            r->farMesh->addBox(at, {8, 22, 8}, Color{});
        }
    });
    draw();
    render::MeshCache& cache = renderer.meshes();
    ASSERT_EQ(cache.size(), 2u);
    // One box to a cell, at z -224 ... 224: four behind the camera, four ahead, all nearer than the fog's
    // end.
    std::vector<float> near, far;
    for (const auto& c : backend.calls()) (c.triangles == 24 ? near : far).push_back(c.distance);
    EXPECT_EQ(near.size(), 2u) << "the two nearest cells in detail";
    EXPECT_EQ(far.size(), 2u) << "the two farther ones as stand-ins";
    EXPECT_EQ(list.stats.farStandIns, 2);
    EXPECT_EQ(backend.stats().drawCalls, 2) << "the object's near cells in one call, its far ones in another";
    EXPECT_EQ(list.stats.culledByFrustum, 4) << "the four cells behind the camera";
    for (float d : near) EXPECT_LT(d, 100);
    for (float d : far) EXPECT_GT(d, 150);
}

// Repeated props: each kind is one instanced call of its visible copies; copies are culled cell by cell (the
// cells behind the camera, beside the view and past the fog's end are left out), and the call sorts with the
// other opaque draws by its nearest copy.
TEST_F(DrawListTest, RepeatedPropsAreOneInstancedCallEachCulledByCell) {
    auto copies = [](Scene& s, const char* name, Vec3 size, std::vector<Vec3> at) {
        auto* r = s.createObject(name)->addComponent<MeshRenderer>();
        r->mesh = Mesh::box(size);
        auto placements = std::make_shared<std::vector<Mat4>>();
        for (Vec3 p : at) placements->push_back(glm::translate(Mat4(1), p));
        r->instances = placements;
    };
    start([&](Scene& s) {
        // Trees: two in the cell ahead, one in the next, one behind, one beside the view, one past the fog.
        copies(s, "Trees", {1, 4, 1},
               {{2, 0, 20}, {4, 0, 30}, {2, 0, 100}, {2, 0, -70}, {300, 0, 60}, {0, 0, 420}});
        // Lamps, both close ahead; a building between them and the trees.
        copies(s, "Lamps", {0.3f, 5, 0.3f}, {{-3, 0, 8}, {-3, 0, 12}});
        building(s, {0, 0, 15});
    });
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(backend.stats().drawCalls, 3);
    std::vector<int> instances;
    for (const auto& c : calls) instances.push_back(c.instances);
    EXPECT_EQ(instances, (std::vector<int>{2, 0, 3}))
        << "lamps about 10 m away, the building 15, the nearer trees 25";
    EXPECT_EQ(calls[2].triangles, 3 * 12);
    EXPECT_EQ(list.stats.instances, 5);
    EXPECT_EQ(list.stats.culledByFrustum, 2) << "the tree behind and the one beside";
    EXPECT_EQ(list.stats.culledByFog, 1);
    // Copies carry their own placements; the call's model is the object's.
    ASSERT_EQ(list.placements.size(), 5u);
    std::vector<float> treeZ;
    for (int i = 0; i < 3; ++i)
        treeZ.push_back(list.placements[size_t(list.items[2].firstInstance + i)].model[3].z);
    std::sort(treeZ.begin(), treeZ.end());
    EXPECT_EQ(treeZ, (std::vector<float>{20, 30, 100}));
}

TEST_F(DrawListTest, CopiesOfOneMeshAtTheirOwnPlacesAreOneInstancedCall) {
    // Three cars of one model, one more of it mirrored, one painted over in another colour, a building.
    start([](Scene& s) {
        auto car = Mesh::box({2, 1.5f, 4});
        auto add = [&](Vec3 at, Color color, float mirror) {
            GameObject* o = s.createObject("Car");
            o->transform().setPosition(at);
            o->transform().localScale = {mirror, 1, 1};
            auto* r = o->addComponent<MeshRenderer>();
            r->mesh = car;
            r->color = color;
        };
        const Color white = Color::rgb(1, 1, 1);
        add({0, 0, 40}, white, 1);
        add({3, 0, 80}, white, 1);
        add({-3, 0, 60}, white, 1);
        add({0, 0, 50}, white, -1);
        add({0, 0, 70}, Color::rgb(0.9f, 0.2f, 0.2f), 1);
        building(s, {0, 0, 30});
    });
    const auto& calls = draw();
    std::vector<int> instances;
    for (const auto& c : calls) instances.push_back(c.instances);
    EXPECT_EQ(instances, (std::vector<int>{0, 3, 0, 0}))
        << "the building, the three (at the nearest one's place), "
           "the mirrored one, the red one";
    ASSERT_EQ(list.items.size(), 4u);
    const render::DrawItem& cars = list.items[1];
    EXPECT_EQ(cars.model, Mat4(1)) << "each copy's place is its own";
    std::vector<float> z;
    for (int i = 0; i < cars.instanceCount; ++i)
        z.push_back(list.placements[size_t(cars.firstInstance + i)].model[3].z);
    EXPECT_EQ(z, (std::vector<float>{40, 60, 80})) << "front to back";
    EXPECT_EQ(calls[1].triangles, 3 * 12);
    EXPECT_EQ(list.stats.triangles, 6 * 12);
}

// Every triangle's corners run counter-clockwise seen from the side its vertex normals face.
void expectWoundByNormals(const Mesh& m, const std::string& what) {
    int wrong = 0, checked = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        Vec3 ab = m.positions[b] - m.positions[a], ac = m.positions[c] - m.positions[a];
        Vec3 g = glm::cross(ab, ac);
        // Degenerate, to rounding (two corners on a sphere's pole): no side to face.
        if (glm::length(g) <= 1e-5f * glm::length(ab) * glm::length(ac)) continue;
        Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        ++checked;
        wrong += glm::dot(g, n) <= 0;
    }
    EXPECT_GT(checked, 0) << what;
    EXPECT_EQ(wrong, 0) << what << ": " << wrong << " of " << checked
                        << " triangles wound against their normals";
}

TEST(MeshWinding, EveryBuilderWindsItsTrianglesTheWayItsNormalsFace) {
    Mesh box, cylinder, sphere, quad, appended;
    box.addBox({1, 2, 3}, {2, 3, 4}, Color{});
    cylinder.addCylinder({0, 0, 0}, 1, 2, Color{}, 9);
    sphere.addSphere({0, 0, 0}, 1, Color{}, 10);
    quad.addQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, Color{});
    EXPECT_GT(quad.normals[0].y, 0.99f) << "counter-clockwise seen from above faces up";
    // A mirroring placement turns the winding round with the normals.
    appended.append(box, glm::scale(Mat4(1), Vec3(-1, 1, 1)));
    for (auto [mesh, name] :
         {std::pair{&box, "box"}, std::pair{&cylinder, "cylinder"}, std::pair{&sphere, "sphere"},
          std::pair{&quad, "quad"}, std::pair{&appended, "mirrored append"}})
        expectWoundByNormals(*mesh, name);
    auto body = scenes::models::figureMeshes();
    for (auto* m : {&body.leg, &body.arm, &body.torso, &body.skirt, &body.head, &body.hair, &body.helmet})
        expectWoundByNormals(**m, "figure");
    auto column = scenes::models::targetColumnMeshes();
    expectWoundByNormals(*column.column, "light column");
    expectWoundByNormals(*column.ring, "ground ring");
    expectWoundByNormals(*column.beacon, "diamond over the column");
}

// The whole gameplay scene: city, stand-ins, motorbike and rider, passengers, targets, arrow.
TEST(MeshWinding, EveryMeshOfTheGameplaySceneWindsTheWayItsNormalsFace) {
    missiontest::Gameplay g(1);
    g.start();
    int meshes = 0;
    for (auto& o : g.engine.activeScene()->objects())
        if (auto* r = o->getComponent<MeshRenderer>()) {
            for (auto* m : {r->mesh.get(), r->farMesh.get()})
                if (m) {
                    expectWoundByNormals(*m, o->name);
                    ++meshes;
                }
        }
    EXPECT_GT(meshes, 10);
}

}  // namespace

namespace {

using platform::render::RenderScale;

// Frames of `ms` each, `n` of them; returns the lowest scale drawn on the way.
float feed(RenderScale& s, double ms, int n) {
    float lowest = 1;
    for (int i = 0; i < n; ++i) {
        s.frameTook(ms);
        lowest = std::min(lowest, s.current());
    }
    return lowest;
}

TEST(RenderScale, AdaptiveScaleFollowsFrameTimesWithinItsBoundsAndAFixedOneStays) {
    RenderScale adaptive(0);
    EXPECT_TRUE(adaptive.adaptive());
    EXPECT_EQ(adaptive.current(), RenderScale::kAdaptiveStart);
    feed(adaptive, 25, 30);
    float mid = adaptive.current();
    EXPECT_LT(mid, RenderScale::kAdaptiveStart) << "slow frames lower the scale";
    EXPECT_GT(mid, 0.5f) << "in steps, not at once";
    EXPECT_EQ(feed(adaptive, 80, 400), 0.5f) << "never below half";
    EXPECT_EQ(adaptive.current(), 0.5f);
    feed(adaptive, 15, 200);
    EXPECT_EQ(adaptive.current(), 0.5f) << "a frame within the budget keeps the scale";
    feed(adaptive, 4, 2000);
    EXPECT_EQ(adaptive.current(), 1.f) << "room to spare brings it back to full size";
    // Every scale drawn is a multiple of 5 %.
    float s = adaptive.current() * 20;
    EXPECT_FLOAT_EQ(s, std::round(s));

    RenderScale fixed(70);
    EXPECT_FALSE(fixed.adaptive());
    feed(fixed, 80, 100);
    EXPECT_FLOAT_EQ(fixed.current(), 0.7f);
    EXPECT_FLOAT_EQ(RenderScale(30).current(), 0.5f) << "out of range is clamped";
}

}  // namespace
