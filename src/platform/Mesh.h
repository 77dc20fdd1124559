// Mesh: triangles built in code (boxes, cylinders, road strips ...) with per-vertex colours and texture
// coordinates into the texture atlas (render::TextureAtlas), and MeshRenderer, the component that draws one
// with a material colour. The renderer uploads a mesh once and
// keeps it while any renderer holds it; `version` tells it when a mesh was rebuilt.
//
// Winding: every builder here winds its triangles counter-clockwise seen from the side its normals face, and
// the renderer culls back faces; a mesh built by hand must do the same (tests check every built mesh).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// A tile's rectangle in the texture atlas: `min` at the tile's top-left texel corner, `max` at the
// bottom-right.
struct UvRect {
    Vec2 min{0}, max{0};
    static UvRect wholeAtlas() { return {{0, 0}, {1, 1}}; }
    bool operator==(const UvRect&) const = default;
    // The point at (u, v) across the tile: (0, 0) its top-left, (1, 1) its bottom-right.
    Vec2 at(float u, float v) const { return min + (max - min) * Vec2(u, v); }
};

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> colors;  // per vertex, multiplied with the material colour
    // Per vertex, atlas coordinates. May be shorter than `positions`: the missing ones are (0, 0), where the
    // atlas is plain white, so the untextured builders below add none.
    std::vector<Vec2> uvs;
    // Per vertex, the tile a texture repeats across: there `uvs` count repeats of the tile ((1, 1) is one
    // tile across and down) and the shader wraps them into it, so a wall or a pavement is one quad however
    // many times its tile is laid. May be shorter than `positions`: the missing ones are the whole atlas,
    // where `uvs` are atlas coordinates as they stand (every tile lies inside its padding, never on the
    // atlas's edge, so the wrap leaves them be).
    std::vector<UvRect> tiles;
    std::vector<std::uint32_t> indices;
    int version = 0;
    // Large static meshes (the city's) set this: once a window's renderer has sent the mesh to the device, it
    // frees the CPU copies of the normals, colours and UVs (the positions and indices stay, for culling). A
    // rebuild (a new version) fills them again, as any rebuild does.
    bool releaseAfterUpload = false;

    void clear();
    // Appends another mesh transformed by `m` (merging static geometry into few draw calls).
    void append(const Mesh& other, const Mat4& m = Mat4(1));
    // Appends an axis-aligned box of `size` centred at `center`.
    void addBox(const Vec3& center, const Vec3& size, const Color& color);
    // Appends a vertical cylinder (axis +Y) of `radius` and `height`, base centred at `base`.
    void addCylinder(const Vec3& base, float radius, float height, const Color& color, int segments = 12);
    // Appends a UV sphere.
    void addSphere(const Vec3& center, float radius, const Color& color, int segments = 10);
    // Appends a flat quad given its four corners (counter-clockwise seen from above), normal up.
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color);
    // The same with a texture: `a` takes the tile's bottom-left, `b` bottom-right, `c` top-right and `d`
    // top-left (a wall given counter-clockwise from outside, from its foot, shows the tile upright); `colors`
    // per corner in the same order (a darker foot, say).
    void addQuad(const Vec3 (&corners)[4], const Color (&colors)[4], const UvRect& uv);
    // A textured rectangle from `origin` along `across` and `up` (its front faces across x up), with the
    // tile repeated every `tile` metres (x across, y up) from its bottom-left corner, wrapped in the shader
    // (see `tiles`): one quad, or two where the shading stops. The colour goes from `foot` along the
    // origin's edge to `top` over the first `fade` metres up (0: the whole height), then stays `top`.
    void addTiledQuad(const Vec3& origin, const Vec3& across, const Vec3& up, Vec2 tile, const UvRect& uv,
                      const Color& foot, const Color& top, float fade = 0);

    static std::shared_ptr<Mesh> box(const Vec3& size, const Color& color = Color{});

private:
    // The four corners of a textured quad (normal from the first three), two triangles; with `tile`, the
    // UVs count repeats of it.
    void texturedQuad(const Vec3 (&p)[4], const Color (&c)[4], const Vec2 (&uv)[4], const UvRect* tile);
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    Color color = Color::rgb(1, 1, 1);  // material colour
    bool unlit = false;                 // emissive look (light columns, markers)
    bool fogged = true;                 // false: keeps its colour through the fog, however far
    bool twoSided = false;              // both faces drawn (flat see-through things)
    bool transparent = false;           // blended after the opaque pass (also implied by colour alpha < 1)
    // Lies under what stands on it (the ground): drawn after the other opaque meshes, so that what stands on
    // it hides its pixels before they are shaded.
    bool underlay = false;
    // Left out beyond this distance from the eye, metres, cell by cell (0: as far as anything is drawn):
    // small props that far are a pixel or two, in the fog, and there are many of them.
    float drawDistance = 0;
    // A simplified stand-in for far away (buildings as plain boxes): where a cell of ground of `mesh` lies
    // farther than `farDistance` from the eye, the same cell of `farMesh` is drawn in its place.
    std::shared_ptr<Mesh> farMesh;
    float farDistance = 250;
    // Copies of `mesh` placed many times in this object's frame (street lamps, trees, shelters): the visible
    // ones are drawn in one instanced call, culled in cells of ground as a merged mesh is. Placements may
    // move, turn and scale. Null: the mesh once, at the object. Shared and never changed once set: to move
    // the copies, set a new list.
    std::shared_ptr<const std::vector<Mat4>> instances;
};

}  // namespace platform
