#include "scenes/city/City.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Collider.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/ai/RoadNetwork.h"
#include "platform/minimap/MapStops.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/CityPlaces.h"
#include "scenes/models/PlaceModels.h"

namespace scenes::city {

using namespace platform;

namespace {

constexpr Color kAsphalt = Color::rgb(0.19f, 0.19f, 0.21f);
constexpr Color kMarking = Color::rgb(0.92f, 0.92f, 0.88f);
constexpr Color kCentreLine = Color::rgb(0.95f, 0.78f, 0.20f);
constexpr Color kPavement = Color::rgb(0.62f, 0.61f, 0.58f);
constexpr Color kGrass = Color::rgb(0.33f, 0.55f, 0.28f);
constexpr Color kTrunk = Color::rgb(0.40f, 0.28f, 0.18f);
constexpr Color kLeaves = Color::rgb(0.22f, 0.48f, 0.22f);

// All meshes are in the city object's frame: x/z as the world, y relative to the street.
Vec3 local(const Vec3& world) {
    return {world.x, world.y - kStreetHeight, world.z};
}

// A flat strip from a to b of `width`, `lift` above the street.
void strip(Mesh& m, Vec2 a, Vec2 b, float width, float lift, const Color& color) {
    Vec2 d = glm::normalize(b - a);
    Vec2 side(d.y, -d.x);
    side *= width * 0.5f;
    auto v = [&](Vec2 p) { return Vec3(p.x, lift, p.y); };
    Vec2 p0 = a - side, p1 = a + side, p2 = b + side, p3 = b - side;
    // Counter-clockwise seen from above.
    if ((p1 - p0).x * (p2 - p0).y - (p1 - p0).y * (p2 - p0).x > 0)
        m.addQuad(v(p0), v(p3), v(p2), v(p1), color);
    else
        m.addQuad(v(p0), v(p1), v(p2), v(p3), color);
}

void dashes(Mesh& m, Vec2 a, Vec2 b, Vec2 offset, float skip, float dash, float gap, float width,
            const Color& c) {
    Vec2 d = glm::normalize(b - a);
    float len = glm::length(b - a);
    for (float s = skip; s + dash < len - skip; s += dash + gap)
        strip(m, a + d * s + offset, a + d * (s + dash) + offset, width, 0.035f, c);
}

std::shared_ptr<Mesh> roadMesh(const CityLayout& c) {
    auto m = std::make_shared<Mesh>();
    const RoadGraph& g = *c.roads;
    for (int e = 0; e < int(g.edges().size()); ++e) {
        const auto& edge = g.edges()[e];
        Vec2 a = g.nodes()[edge.a].position, b = g.nodes()[edge.b].position;
        Vec2 d = glm::normalize(b - a);
        strip(*m, a - d * (edge.width * 0.5f), b + d * (edge.width * 0.5f), edge.width, 0.02f, kAsphalt);
        // Markings stop short of the junctions: the crossing street is at most an avenue wide.
        float skip = 13.f;
        Vec2 side(d.y, -d.x);
        if (edge.lanesEachWay > 1) {
            strip(*m, a + d * skip + side * 0.15f, b - d * skip + side * 0.15f, 0.12f, 0.035f, kCentreLine);
            strip(*m, a + d * skip - side * 0.15f, b - d * skip - side * 0.15f, 0.12f, 0.035f, kCentreLine);
            float lw = g.laneWidth(e);
            dashes(*m, a, b, side * lw, skip, 3, 6, 0.12f, kMarking);
            dashes(*m, a, b, -side * lw, skip, 3, 6, 0.12f, kMarking);
        } else {
            dashes(*m, a, b, Vec2(0), skip, 3, 5, 0.14f, kMarking);
        }
        // Kerb-side lines.
        strip(*m, a + d * skip + side * (edge.width * 0.5f - 0.3f),
              b - d * skip + side * (edge.width * 0.5f - 0.3f), 0.12f, 0.035f, kMarking);
        strip(*m, a + d * skip - side * (edge.width * 0.5f - 0.3f),
              b - d * skip - side * (edge.width * 0.5f - 0.3f), 0.12f, 0.035f, kMarking);
    }
    return m;
}

std::shared_ptr<Mesh> groundMesh(const CityLayout& c) {
    auto m = std::make_shared<Mesh>();
    Vec2 lo = c.boundsMin - Vec2(200), hi = c.boundsMax + Vec2(200);
    // In tiles, so that the renderer can leave out the parts of the ground that are out of sight.
    const float tile = 64;
    for (float x = lo.x; x < hi.x; x += tile)
        for (float z = lo.y; z < hi.y; z += tile) {
            float x1 = std::min(x + tile, hi.x), z1 = std::min(z + tile, hi.y);
            m->addQuad({x, -0.02f, z}, {x, -0.02f, z1}, {x1, -0.02f, z1}, {x1, -0.02f, z}, kGrass);
        }
    // Blocks: a pavement slab around each, grass inside the parks.
    const auto& X = c.streetsX;
    const auto& Z = c.streetsZ;
    for (size_t i = 0; i + 1 < X.size(); ++i)
        for (size_t j = 0; j + 1 < Z.size(); ++j) {
            float x0 = X[i] + c.widthX[i] * 0.5f, x1 = X[i + 1] - c.widthX[i + 1] * 0.5f;
            float z0 = Z[j] + c.widthZ[j] * 0.5f, z1 = Z[j + 1] - c.widthZ[j + 1] * 0.5f;
            m->addBox({(x0 + x1) * 0.5f, 0.03f, (z0 + z1) * 0.5f}, {x1 - x0, 0.06f, z1 - z0}, kPavement);
            bool park = (i == 3 && j == 4) || (i == 1 && j == 7);
            if (park)
                m->addBox({(x0 + x1) * 0.5f, 0.04f, (z0 + z1) * 0.5f},
                          {x1 - x0 - 2 * c.pavement, 0.07f, z1 - z0 - 2 * c.pavement}, kGrass);
        }
    // The outer pavement ring between the outermost streets and the walls.
    return m;
}

std::shared_ptr<Mesh> buildingMesh(const CityLayout& c) {
    auto m = std::make_shared<Mesh>();
    for (const Box& b : c.buildings) models::addEverydayBuilding(*m, local(b.center), b.size, b.color);
    return m;
}

// The buildings as seen from afar: body and roof, no window bands.
std::shared_ptr<Mesh> buildingFarMesh(const CityLayout& c) {
    auto m = std::make_shared<Mesh>();
    for (const Box& b : c.buildings) {
        Vec3 center = local(b.center);
        m->addBox(center + Vec3(0, 0.3f, 0), b.size + Vec3(0, 0.6f, 0), b.color);
    }
    return m;
}

// A prop the city repeats many times: one copy's mesh and where each copy stands, drawn instanced.
struct Repeated {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::vector<Mat4> placements;
};

Mat4 placedAt(const Vec3& world, float yawDegrees = 0) {
    return glm::rotate(glm::translate(Mat4(1), local(world)), glm::radians(yawDegrees), Vec3(0, 1, 0));
}

// Furniture boxes of one size and colour repeated at least this often are drawn as copies of one box.
constexpr size_t kRepeatedBoxes = 8;

bool isShelter(const CityLayout& c, const Box& b) {
    return std::any_of(c.busStops.begin(), c.busStops.end(), [&](const BusStop& s) {
        return std::abs(b.center.x - s.shelter.x) < 1e-3f && std::abs(b.center.z - s.shelter.z) < 1e-3f;
    });
}

// The street furniture boxes but the shelters (see shelters()): the kinds repeated along the streets (lamp
// posts) as copies of one box each, the few others (fountains, pillars) merged into one mesh.
std::vector<Repeated> furniture(const CityLayout& c, Mesh& merged) {
    std::vector<Repeated> kinds;
    std::vector<std::vector<const Box*>> groups;
    for (const Box& b : c.props) {
        if (isShelter(c, b)) continue;
        auto same = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
            return g[0]->size == b.size && g[0]->color.r == b.color.r && g[0]->color.g == b.color.g &&
                   g[0]->color.b == b.color.b;
        });
        if (same == groups.end())
            groups.push_back({&b});
        else
            same->push_back(&b);
    }
    for (const auto& g : groups) {
        if (g.size() < kRepeatedBoxes) {
            for (const Box* b : g) merged.addBox(local(b->center), b->size, b->color);
            continue;
        }
        Repeated& r = kinds.emplace_back();
        r.mesh->addBox(Vec3(0), g[0]->size, g[0]->color);
        for (const Box* b : g) r.placements.push_back(placedAt(b->center));
    }
    return kinds;
}

// A shelter with its roof, sign pole and sign, built for a shelter along x and turned for the others.
Repeated shelters(const CityLayout& c) {
    Repeated r;
    r.mesh->addBox({0, 1.3f, 0}, {4.f, 2.6f, 1.4f}, Color::rgb(0.25f, 0.45f, 0.65f));
    r.mesh->addBox({0, 2.7f, 0}, {4.6f, 0.15f, 2.0f}, Color::rgb(0.85f, 0.85f, 0.88f));
    r.mesh->addCylinder({2.8f, 0, 0}, 0.06f, 2.6f, Color::rgb(0.3f, 0.3f, 0.3f), 6);
    r.mesh->addBox({2.8f, 2.6f, 0}, {0.6f, 0.6f, 0.6f}, Color::rgb(0.95f, 0.75f, 0.1f));
    for (const BusStop& s : c.busStops)
        r.placements.push_back(placedAt(s.shelter, std::abs(s.along.x) > 0.5f ? 0.f : -90.f));
    return r;
}

Repeated trees(const CityLayout& c) {
    Repeated r;
    r.mesh->addCylinder(Vec3(0), 0.22f, 2.6f, kTrunk, 6);
    r.mesh->addSphere({0, 3.6f, 0}, 1.8f, kLeaves, 8);
    for (const Vec3& t : c.trees) r.placements.push_back(placedAt(t));
    return r;
}

Repeated lampHeads(const CityLayout& c) {
    Repeated r;
    r.mesh->addBox(Vec3(0), {0.9f, 0.2f, 0.5f}, Color::rgb(1.f, 0.95f, 0.75f));
    for (const Vec3& l : c.lamps) r.placements.push_back(placedAt(l));
    return r;
}

GameObject* meshObject(Scene& scene, GameObject* parent, const char* name, std::shared_ptr<Mesh> mesh,
                       bool unlit = false) {
    GameObject* o = scene.createObject(name, parent);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->unlit = unlit;
    return o;
}

}  // namespace

void build(Scene& scene) {
    const CityLayout& c = layout();

    GameObject* physics = scene.createObject("PhysicsWorld");
    physics->addComponent<PhysicsWorld>()->origin = {0, kStreetHeight, 0};

    GameObject* city = scene.createObject("City");
    city->transform().localPosition = {0, kStreetHeight, 0};
    city->addComponent<RoadNetwork>()->graph = c.roads;
    auto* stops = city->addComponent<platform::MapStops>();
    for (const BusStop& s : c.busStops) stops->points.emplace_back(s.shelter.x, s.shelter.z);

    meshObject(scene, city, "Ground", groundMesh(c));
    meshObject(scene, city, "Roads", roadMesh(c));
    auto* buildings = meshObject(scene, city, "Buildings", buildingMesh(c))->getComponent<MeshRenderer>();
    buildings->farMesh = buildingFarMesh(c);
    buildings->farDistance = 220;
    auto merged = std::make_shared<Mesh>();
    std::vector<Repeated> props = furniture(c, *merged);
    meshObject(scene, city, "StreetFurniture", merged);
    props.push_back(shelters(c));
    props.push_back(trees(c));
    for (Repeated& r : props)
        meshObject(scene, city, "StreetFurniture", r.mesh)->getComponent<MeshRenderer>()->instances =
            std::make_shared<const std::vector<Mat4>>(std::move(r.placements));
    Repeated heads = lampHeads(c);
    meshObject(scene, city, "StreetLamps", heads.mesh, true)->getComponent<MeshRenderer>()->instances =
        std::make_shared<const std::vector<Mat4>>(std::move(heads.placements));
    buildPlaces(scene, city);

    // Every solid thing of the city on one object: the physics world merges them into one static compound.
    GameObject* solid = scene.createObject("CityColliders", city);
    auto box = [&](Vec3 center, Vec3 size) {
        auto* col = solid->addComponent<Collider>();
        col->center = center;
        col->size = size;
    };
    Vec2 lo = c.boundsMin, hi = c.boundsMax, mid = (lo + hi) * 0.5f, span = hi - lo;
    box({mid.x, -2.f, mid.y}, {span.x + 40, 4.f, span.y + 40});  // the street slab, thick against tunnelling
    const float wallH = 3.f, wallT = 2.f;
    box({mid.x, wallH * 0.5f, lo.y - wallT * 0.5f}, {span.x + 2 * wallT, wallH, wallT});
    box({mid.x, wallH * 0.5f, hi.y + wallT * 0.5f}, {span.x + 2 * wallT, wallH, wallT});
    box({lo.x - wallT * 0.5f, wallH * 0.5f, mid.y}, {wallT, wallH, span.y});
    box({hi.x + wallT * 0.5f, wallH * 0.5f, mid.y}, {wallT, wallH, span.y});
    for (const Box& b : c.buildings) box(local(b.center), b.size);
    for (const Box& b : c.props) box(local(b.center), b.size);
    for (const Vec3& t : c.trees) box(local(t) + Vec3(0, 1.3f, 0), {0.45f, 2.6f, 0.45f});

    auto walls = std::make_shared<Mesh>();
    Color wall = Color::rgb(0.55f, 0.50f, 0.46f);
    walls->addBox({mid.x, wallH * 0.5f, lo.y - wallT * 0.5f}, {span.x + 2 * wallT, wallH, wallT}, wall);
    walls->addBox({mid.x, wallH * 0.5f, hi.y + wallT * 0.5f}, {span.x + 2 * wallT, wallH, wallT}, wall);
    walls->addBox({lo.x - wallT * 0.5f, wallH * 0.5f, mid.y}, {wallT, wallH, span.y}, wall);
    walls->addBox({hi.x + wallT * 0.5f, wallH * 0.5f, mid.y}, {wallT, wallH, span.y}, wall);
    meshObject(scene, city, "CityWalls", walls);
}

}  // namespace scenes::city
