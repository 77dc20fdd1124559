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
#include "platform/render/TextureAtlas.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/CityPlaces.h"
#include "scenes/city/CityTextures.h"

namespace scenes::city {

using namespace platform;

namespace {

constexpr Color kMarking = Color::rgb(0.92f, 0.92f, 0.88f);
constexpr Color kCentreLine = Color::rgb(0.95f, 0.78f, 0.20f);
constexpr Color kTrunk = Color::rgb(0.40f, 0.28f, 0.18f);
constexpr Color kLeaves = Color::rgb(0.22f, 0.48f, 0.22f);
constexpr Color kWhite = Color::rgb(1, 1, 1);
// Heights above the street: the pavement's top and the kerb stones' (a little proud of it).
constexpr float kPavementTop = 0.06f, kKerbTop = 0.075f, kKerbWidth = 0.3f;
// Walls darken towards their foot over this height: the light the street and the pavement take away.
constexpr float kFootShade = 1.2f, kFootDarkness = 0.55f;

// All meshes are in the city object's frame: x/z as the world, y relative to the street.
Vec3 local(const Vec3& world) {
    return {world.x, world.y - kStreetHeight, world.z};
}

// A level textured rectangle at height y from `origin` over `along` and `side` (x, z), facing up.
void groundRect(Mesh& m, Vec2 origin, Vec2 along, Vec2 side, float y, Vec2 tile, const UvRect& uv,
                const Color& color) {
    if (along.y * side.x - along.x * side.y < 0) {
        origin += side;
        side = -side;
    }
    m.addTiledQuad({origin.x, y, origin.y}, {along.x, 0, along.y}, {side.x, 0, side.y}, tile, uv, color,
                   color);
}

// A flat strip from a to b of `width`, `lift` above the street, the tile laid along it.
void strip(Mesh& m, Vec2 a, Vec2 b, float width, float lift, Vec2 tile, const UvRect& uv,
           const Color& color) {
    Vec2 d = glm::normalize(b - a);
    Vec2 side(d.y, -d.x);
    groundRect(m, a - side * (width * 0.5f), b - a, side * width, lift, tile, uv, color);
}

void dashes(Mesh& m, Vec2 a, Vec2 b, Vec2 offset, float skip, float dash, float gap, float width,
            const CityTextures& t, const Color& c) {
    Vec2 d = glm::normalize(b - a);
    float len = glm::length(b - a);
    for (float s = skip; s + dash < len - skip; s += dash + gap)
        strip(m, a + d * s + offset, a + d * (s + dash) + offset, width, 0.035f, {dash, 1}, t.paint, c);
}

std::shared_ptr<Mesh> roadMesh(const CityLayout& c, const CityTextures& t) {
    auto m = std::make_shared<Mesh>();
    const RoadGraph& g = *c.roads;
    // Each junction is one square of asphalt, as wide as its widest street, and the streets' strips stop at
    // its edge: no two surfaces lie in one plane, so the asphalt's grain never flickers.
    std::vector<float> half(g.nodes().size(), 0);
    std::vector<int> degree(g.nodes().size(), 0);
    for (const auto& edge : g.edges())
        for (int n : {edge.a, edge.b}) {
            half[size_t(n)] = std::max(half[size_t(n)], edge.width * 0.5f);
            ++degree[size_t(n)];
        }
    for (size_t n = 0; n < g.nodes().size(); ++n) {
        if (degree[n] < 2) continue;
        Vec2 p = g.nodes()[n].position, h(half[n]);
        groundRect(*m, p - h, {2 * h.x, 0}, {0, 2 * h.y}, 0.02f, t.asphaltSize, t.asphalt, kWhite);
    }
    for (int e = 0; e < int(g.edges().size()); ++e) {
        const auto& edge = g.edges()[e];
        Vec2 a = g.nodes()[edge.a].position, b = g.nodes()[edge.b].position;
        Vec2 d = glm::normalize(b - a);
        // A street's dead end runs on past its last node by half its width, as its junctions would.
        auto inset = [&](int n) { return degree[size_t(n)] > 1 ? half[size_t(n)] : -edge.width * 0.5f; };
        if (glm::length(b - a) > inset(edge.a) + inset(edge.b))
            strip(*m, a + d * inset(edge.a), b - d * inset(edge.b), edge.width, 0.02f, t.asphaltSize,
                  t.asphalt, kWhite);
        // Markings stop short of the junctions: the crossing street is at most an avenue wide.
        float skip = 13.f;
        Vec2 side(d.y, -d.x);
        const Vec2 line{4, 1};
        if (edge.lanesEachWay > 1) {
            strip(*m, a + d * skip + side * 0.15f, b - d * skip + side * 0.15f, 0.12f, 0.035f, line, t.paint,
                  kCentreLine);
            strip(*m, a + d * skip - side * 0.15f, b - d * skip - side * 0.15f, 0.12f, 0.035f, line, t.paint,
                  kCentreLine);
            float lw = g.laneWidth(e);
            dashes(*m, a, b, side * lw, skip, 3, 6, 0.12f, t, kMarking);
            dashes(*m, a, b, -side * lw, skip, 3, 6, 0.12f, t, kMarking);
        } else {
            dashes(*m, a, b, Vec2(0), skip, 3, 5, 0.14f, t, kMarking);
        }
        // Kerb-side lines.
        for (float s : {1.f, -1.f}) {
            Vec2 off = side * (s * (edge.width * 0.5f - 0.3f));
            strip(*m, a + d * skip + off, b - d * skip + off, 0.12f, 0.035f, line, t.paint, kMarking);
        }
    }
    return m;
}

// One side of a block: the kerb stones (top and street face) and the pavement behind them, from `a` along
// `along`, the block's inside towards `inward` (a unit vector).
void blockEdge(Mesh& m, Vec2 a, Vec2 along, Vec2 inward, float paved, const CityTextures& t) {
    groundRect(m, a, along, inward * kKerbWidth, kKerbTop, t.kerbSize, t.kerb, kWhite);
    // The street face: counter-clockwise seen from the street.
    Vec2 from = a, span = along;
    if (span.y * -inward.x - span.x * -inward.y > 0) {
        from = a + along;
        span = -along;
    }
    m.addTiledQuad({from.x, 0, from.y}, {span.x, 0, span.y}, {0, kKerbTop, 0}, {t.kerbSize.x, kKerbTop},
                   t.kerb, kWhite.scaled(0.8f), kWhite);
    groundRect(m, a + inward * kKerbWidth, along, inward * (paved - kKerbWidth), kPavementTop, t.pavementSize,
               t.pavement, kWhite);
}

std::shared_ptr<Mesh> groundMesh(const CityLayout& c, const CityTextures& t) {
    auto m = std::make_shared<Mesh>();
    // Blocks: kerb stones and a paved ring round each; inside, coarse paving under and between the buildings,
    // or the grass of a park.
    const auto& X = c.streetsX;
    const auto& Z = c.streetsZ;
    const float ring = c.pavement;
    for (size_t i = 0; i + 1 < X.size(); ++i)
        for (size_t j = 0; j + 1 < Z.size(); ++j) {
            float x0 = X[i] + c.widthX[i] * 0.5f, x1 = X[i + 1] - c.widthX[i + 1] * 0.5f;
            float z0 = Z[j] + c.widthZ[j] * 0.5f, z1 = Z[j + 1] - c.widthZ[j + 1] * 0.5f;
            if (x1 - x0 < 2 * ring || z1 - z0 < 2 * ring) continue;
            // The sides along x run the block's full length; those along z fit between them.
            blockEdge(*m, {x0, z0}, {x1 - x0, 0}, {0, 1}, ring, t);
            blockEdge(*m, {x0, z1}, {x1 - x0, 0}, {0, -1}, ring, t);
            blockEdge(*m, {x0, z0 + ring}, {0, z1 - z0 - 2 * ring}, {1, 0}, ring, t);
            blockEdge(*m, {x1, z0 + ring}, {0, z1 - z0 - 2 * ring}, {-1, 0}, ring, t);
            bool park = (i == 3 && j == 4) || (i == 1 && j == 7);
            Vec2 in0(x0 + ring, z0 + ring), span(x1 - x0 - 2 * ring, z1 - z0 - 2 * ring);
            if (park)
                groundRect(*m, in0, {span.x, 0}, {0, span.y}, kPavementTop + 0.01f, t.grassSize, t.grass,
                           kWhite);
            else
                groundRect(*m, in0, {span.x, 0}, {0, span.y}, kPavementTop, {12, 12}, t.pavement,
                           kWhite.scaled(0.92f));
        }
    // Grass under it all, in tiles, so that the renderer can leave out the parts of the ground that are out
    // of sight; coarse out there, seen only beyond the walls. Last, so that within a cell the pavements
    // above it are drawn first and hide the grass beneath them.
    Vec2 lo = c.boundsMin - Vec2(200), hi = c.boundsMax + Vec2(200);
    const float tile = 64;
    for (float x = lo.x; x < hi.x; x += tile)
        for (float z = lo.y; z < hi.y; z += tile) {
            float x1 = std::min(x + tile, hi.x), z1 = std::min(z + tile, hi.y);
            groundRect(*m, {x, z}, {x1 - x, 0}, {0, z1 - z}, -0.02f, {32, 32}, t.grass, kWhite);
        }
    return m;
}

}  // namespace

void addBuilding(Mesh& m, const Box& b, size_t index, const CityTextures& t) {
    const Vec3 c = b.center, h = b.size * 0.5f;
    // Tall towers are glass or concrete; the rest take any style, the same one every run.
    const auto pick = std::uint32_t(index * 2654435761u) >> 16;
    const int style = b.size.y > 30 ? int(2 + (pick % 2)) : int(pick % CityTextures::kFacadeStyles);
    const FacadeStyle& f = t.facades[size_t(style)];
    const Color wall = Color::mix(kWhite, b.color, f.tint);
    const float y0 = c.y - h.y, top = c.y + h.y, ground = std::min(CityTextures::kGroundFloor, b.size.y);
    // Each face from its left foot seen from outside, along its width.
    const struct {
        Vec3 origin, across;
    } faces[4] = {
        {{c.x + h.x, y0, c.z + h.z}, {0, 0, -b.size.z}},
        {{c.x - h.x, y0, c.z - h.z}, {0, 0, b.size.z}},
        {{c.x - h.x, y0, c.z + h.z}, {b.size.x, 0, 0}},
        {{c.x + h.x, y0, c.z - h.z}, {-b.size.x, 0, 0}},
    };
    for (const auto& face : faces) {
        m.addTiledQuad(face.origin, face.across, {0, ground, 0}, f.groundSize, f.ground,
                       wall.scaled(kFootDarkness), wall, kFootShade);
        if (b.size.y > ground)
            m.addTiledQuad(face.origin + Vec3(0, ground, 0), face.across, {0, b.size.y - ground, 0},
                           f.upperSize, f.upper, wall, wall);
    }
    const Color roof = Color::rgb(0.85f, 0.85f, 0.85f);
    groundRect(m, {c.x - h.x, c.z - h.z}, {b.size.x, 0}, {0, b.size.z}, top, t.roofSize,
               t.roofs[index % CityTextures::kRoofs], roof);
    const Color parapet = wall.scaled(0.8f);
    const float ph = 0.7f, pt = 0.3f;
    m.addBox({c.x, top + ph * 0.5f, c.z + h.z - pt * 0.5f}, {b.size.x, ph, pt}, parapet);
    m.addBox({c.x, top + ph * 0.5f, c.z - h.z + pt * 0.5f}, {b.size.x, ph, pt}, parapet);
    m.addBox({c.x + h.x - pt * 0.5f, top + ph * 0.5f, c.z}, {pt, ph, b.size.z - 2 * pt}, parapet);
    m.addBox({c.x - h.x + pt * 0.5f, top + ph * 0.5f, c.z}, {pt, ph, b.size.z - 2 * pt}, parapet);
}

namespace {

std::shared_ptr<Mesh> buildingMesh(const CityLayout& c, const CityTextures& t) {
    auto m = std::make_shared<Mesh>();
    for (size_t i = 0; i < c.buildings.size(); ++i) {
        const Box& b = c.buildings[i];
        addBuilding(*m, {local(b.center), b.size, b.color}, i, t);
    }
    return m;
}

// The buildings as seen from afar: plain boxes with the parapet's height, a little darker than their walls
// for the windows they no longer show.
std::shared_ptr<Mesh> buildingFarMesh(const CityLayout& c) {
    auto m = std::make_shared<Mesh>();
    for (const Box& b : c.buildings) {
        Vec3 center = local(b.center);
        m->addBox(center + Vec3(0, 0.35f, 0), b.size + Vec3(0, 0.7f, 0), b.color.scaled(0.8f));
    }
    return m;
}

// A prop the city repeats many times: one copy's mesh and where each copy stands, drawn instanced.
// Street props are left out beyond a distance that keeps them under a few pixels when they go (posts, bins
// and lamp heads at 200 m are a pixel or three wide, a tree's crown at 320 m about six, in the fog): most of
// the props in view are that far, and they were a third of the frame's triangles.
constexpr float kPropDistance = 200, kShelterDistance = 250, kTreeDistance = 320;

struct Repeated {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::vector<Mat4> placements;
    float drawDistance = kPropDistance;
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
    r.drawDistance = kShelterDistance;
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
    r.drawDistance = kTreeDistance;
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
    // Built once and never changed: the window's renderer may free its CPU copy of what the device holds.
    mesh->releaseAfterUpload = true;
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

    const CityTextures textures = cityTextures(render::TextureAtlas::current());
    meshObject(scene, city, "Ground", groundMesh(c, textures))->getComponent<MeshRenderer>()->underlay = true;
    meshObject(scene, city, "Roads", roadMesh(c, textures));
    auto* buildings =
        meshObject(scene, city, "Buildings", buildingMesh(c, textures))->getComponent<MeshRenderer>();
    buildings->farMesh = buildingFarMesh(c);
    buildings->farMesh->releaseAfterUpload = true;
    buildings->farDistance = 220;
    auto merged = std::make_shared<Mesh>();
    std::vector<Repeated> props = furniture(c, *merged);
    meshObject(scene, city, "StreetFurniture", merged)->getComponent<MeshRenderer>()->drawDistance =
        kPropDistance;
    props.push_back(shelters(c));
    props.push_back(trees(c));
    Repeated heads = lampHeads(c);
    for (Repeated& r : props) {
        auto* mr = meshObject(scene, city, "StreetFurniture", r.mesh)->getComponent<MeshRenderer>();
        mr->instances = std::make_shared<const std::vector<Mat4>>(std::move(r.placements));
        mr->drawDistance = r.drawDistance;
    }
    auto* lamps = meshObject(scene, city, "StreetLamps", heads.mesh, true)->getComponent<MeshRenderer>();
    lamps->instances = std::make_shared<const std::vector<Mat4>>(std::move(heads.placements));
    lamps->drawDistance = heads.drawDistance;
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
