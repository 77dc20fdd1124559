// DrawList: one drawn frame as plain CPU data, between the scene walk (SceneRenderer) and a backend (the GL
// backend in platform/sdl, the null backend in tests). Nothing here refers to a graphics API.
//
// Contents: Material, Pass, PreparedMesh (a mesh sorted into cells of ground), DrawItem, DrawList.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace platform {
struct Mesh;
}

namespace platform::render {

class TextureAtlas;

// How a draw is shaded. Textures are tiles of the one atlas (the mesh's UVs point into it), so a material
// change never rebinds a texture.
struct Material {
    Color color = Color::rgb(1, 1, 1);  // multiplied with the vertex colours
    bool unlit = false;                 // emissive: neither sun nor ambient
    bool fogged = true;                 // false: keeps its colour through the fog (target columns)
    bool twoSided = false;              // both faces drawn (flat see-through things seen from below)
    bool operator==(const Material&) const = default;
};

enum class Pass : std::uint8_t { Opaque, Transparent };

// An axis-aligned box in a mesh's own frame.
struct Bounds {
    Vec3 min{0}, max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    float radius() const { return glm::length(max - min) * 0.5f; }
};

// A mesh's triangles reordered cell by cell (square cells of ground in the mesh's frame), each with its
// bounds, so that a city merged into a few meshes is culled piece by piece. Small meshes are one cell.
struct PreparedMesh {
    struct Cell {
        int first = 0, count = 0;  // index range in `indices`
        Bounds bounds;
        std::int64_t key =
            0;  // cell coordinates packed; the same key in the mesh's far version is its stand-in
    };
    std::weak_ptr<Mesh> owner;
    int version = -1;
    unsigned id = 0;                     // stable per mesh, for sorting and backend look-ups
    std::vector<std::uint32_t> indices;  // triangles in cell order; indices past the vertex list dropped
    std::vector<Cell> cells;             // in key order
    const Cell* cell(std::int64_t key) const;
};

// Where one copy of an instanced mesh stands in its object's frame, with the matrix that turns its normals.
struct Placement {
    Mat4 model{1};
    glm::mat3 normal{1};
};

struct DrawItem {
    const PreparedMesh* mesh = nullptr;
    std::shared_ptr<Mesh> source;  // keeps the vertices alive while the list is consumed
    int first = 0, count = 0;      // index range
    Mat4 model{1};
    Material material;
    Pass pass = Pass::Opaque;
    float distance = 0;  // eye to the centre of the drawn bounds, metres
    // Opaque: the nearest distance of its object's cells, then its own, so an object's cells stay together
    // (one draw call) and objects go front to back. See-through: its own distance, far first.
    std::uint64_t sortKey = 0;
    int object = 0;         // which object of the walk it came from
    bool underlay = false;  // opaque, drawn after the rest of the opaque items (MeshRenderer::underlay)
    // Instanced: `instanceCount` copies from DrawList::placements at `firstInstance`, each drawn at
    // model * placement; 0: the mesh once at `model`.
    int firstInstance = 0, instanceCount = 0;
};

struct DrawList {
    bool hasCamera = false;
    Mat4 view{1}, projection{1}, viewProj{1};
    Vec3 eye{0};
    Color clear;
    SceneLighting lighting;
    TextureAtlas* atlas = nullptr;  // the engine's; a backend uploads it when its version is new
    // Opaque items front to back (those that lie under the rest after them), then transparent ones back to
    // front.
    std::vector<DrawItem> items;
    size_t opaqueCount = 0;
    std::vector<Placement> placements;  // the instanced items' visible copies

    struct Stats {
        int cellsConsidered = 0;
        int culledByFrustum = 0;
        int culledByFog = 0;
        int culledByDistance = 0;  // beyond their mesh's draw distance
        int farStandIns = 0;       // cells drawn with their mesh's simplified far version
        int instances = 0;         // copies of instanced meshes drawn
        long triangles = 0;
    } stats;

    void clearItems();
    // Whether item `i` can be drawn in the same call as the one before it: same mesh, placement and material,
    // neither of them instanced.
    bool continues(size_t i) const;
};

}  // namespace platform::render
