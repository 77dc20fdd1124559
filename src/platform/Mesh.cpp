/*
 * Builds triangle geometry into parallel vertex arrays. A builder takes the current vertex count
 * as its base, appends positions, normals and colours in step, then adds indices offset by that
 * base. Texture coordinates and tiles may lag behind the positions, so code that writes them first
 * pads them up to the base. The private textured-quad step leaves the version alone; its callers
 * raise it once their geometry is complete.
 */
#include "platform/Mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

// The version goes up rather than back to zero, so an emptied mesh also counts as rebuilt.
void Mesh::clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    tiles.clear();
    indices.clear();
    ++version;
}

void Mesh::append(const Mesh& other, const Mat4& m) {
    auto base = static_cast<std::uint32_t>(positions.size());
    // Padding must come before the positions grow, while their count is still the base. With 8
    // untextured vertices here and 4 textured ones coming, 8 zero pairs go in first, so the new
    // coordinates start at index 8.
    if (!other.uvs.empty()) {
        uvs.resize(positions.size());
        uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
        uvs.resize(positions.size() + other.positions.size());
    }
    if (!other.tiles.empty()) {
        // The filler is the whole atlas, since a default rectangle has no area.
        tiles.resize(positions.size(), UvRect::wholeAtlas());
        tiles.insert(tiles.end(), other.tiles.begin(), other.tiles.end());
        tiles.resize(positions.size() + other.positions.size(), UvRect::wholeAtlas());
    }
    glm::mat3 nm = normalMatrix(m);
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(m * Vec4(other.positions[i], 1)));
        // Scaling changes the length of normals, hence the normalising. The other mesh must hold a
        // normal and a colour for each position, and m must be invertible.
        normals.push_back(glm::normalize(nm * other.normals[i]));
        colors.push_back(other.colors[i]);
    }
    // A mirroring transform turns the winding round: swap two corners to keep the front where the normal is.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    for (size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        std::uint32_t a = other.indices[t], b = other.indices[t + 1], c = other.indices[t + 2];
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
    ++version;
}

void Mesh::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color) {
    auto base = static_cast<std::uint32_t>(positions.size());
    // Front (counter-clockwise) side: the side the normal faces.
    Vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // Corners a, b and c on one line give a zero cross product, which normalises to NaN in every
    // component, so testing x is enough.
    if (!std::isfinite(n.x)) n = Vec3(0, 1, 0);
    for (const Vec3& p : {a, b, c, d}) {
        positions.push_back(p);
        normals.push_back(n);
        colors.push_back({color.r, color.g, color.b, color.a});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    ++version;
}

void Mesh::texturedQuad(const Vec3 (&p)[4], const Color (&c)[4], const Vec2 (&uv)[4], const UvRect* tile) {
    auto base = static_cast<std::uint32_t>(positions.size());
    uvs.resize(positions.size());
    if (tile) tiles.resize(positions.size(), UvRect::wholeAtlas());
    Vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    if (!std::isfinite(n.x)) n = Vec3(0, 1, 0);
    for (int i = 0; i < 4; ++i) {
        positions.push_back(p[i]);
        normals.push_back(n);
        colors.push_back({c[i].r, c[i].g, c[i].b, c[i].a});
        uvs.push_back(uv[i]);
        if (tile) tiles.push_back(*tile);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void Mesh::addQuad(const Vec3 (&p)[4], const Color (&c)[4], const UvRect& uv) {
    // v runs down the tile, so the foot corners take v = 1: a rectangle from (0.25, 0.5) to (0.5,
    // 0.75) gives the first corner (0.25, 0.75).
    const Vec2 corner[4] = {uv.at(0, 1), uv.at(1, 1), uv.at(1, 0), uv.at(0, 0)};
    texturedQuad(p, c, corner, nullptr);
    ++version;
}

void Mesh::addTiledQuad(const Vec3& origin, const Vec3& across, const Vec3& up, Vec2 tile, const UvRect& uv,
                        const Color& foot, const Color& top, float fade) {
    const float width = glm::length(across), height = glm::length(up);
    // An empty rectangle or tile adds nothing and leaves the version as it was.
    if (width <= 0 || height <= 0 || tile.x <= 0 || tile.y <= 0) return;
    const Vec3 du = across / width, dv = up / height;
    // At height 3, a fade of 0 becomes 3 and makes one piece, while a fade of 1 makes two: 0 to 1
    // and 1 to 3.
    if (fade <= 0 || fade > height - 1e-3f) fade = height;
    // Cut only where the shading stops (the colour is linear across a quad); less than a millimetre left
    // over is no piece of its own.
    const float cuts[3] = {0, fade, height};
    const int pieces = fade < height ? 2 : 1;
    const float across1 = width / tile.x;
    for (int k = 0; k < pieces; ++k) {
        // Heights are measured from the origin in both pieces, so the pattern runs on across the
        // cut: with tiles 2 high and a cut at 1, both pieces have v = 0.5 there.
        const float v0 = cuts[k], v1 = cuts[k + 1];
        const Color lo = k == 0 ? foot : top, hi = top;
        const Vec3 corners[4] = {origin + dv * v0, origin + du * width + dv * v0,
                                 origin + du * width + dv * v1, origin + dv * v1};
        // Counted in repeats from the tile's bottom-left, down the tile as the rectangle goes up.
        const Vec2 repeats[4] = {{0, 1 - v0 / tile.y},
                                 {across1, 1 - v0 / tile.y},
                                 {across1, 1 - v1 / tile.y},
                                 {0, 1 - v1 / tile.y}};
        const Color colours[4] = {lo, lo, hi, hi};
        texturedQuad(corners, colours, repeats, &uv);
    }
    ++version;
}

void Mesh::addBox(const Vec3& center, const Vec3& size, const Color& color) {
    Vec3 h = size * 0.5f;
    // Six faces, each with its own normal.
    const Vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : dirs) {
        // u must not be parallel to n, so the top and bottom faces use X. With v = n x u, u x v
        // gives n back, which makes the corner order below counter-clockwise from outside.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 v = glm::cross(n, u);
        Vec3 c = center + n * h;
        Vec3 du = u * h, dv = v * h;
        auto base = static_cast<std::uint32_t>(positions.size());
        for (const Vec3& p : {c - du - dv, c + du - dv, c + du + dv, c - du + dv}) {
            positions.push_back(p);
            normals.push_back(n);
            colors.push_back({color.r, color.g, color.b, color.a});
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    }
    ++version;
}

void Mesh::addCylinder(const Vec3& base, float radius, float height, const Color& color, int segments) {
    auto start = static_cast<std::uint32_t>(positions.size());
    Vec4 col{color.r, color.g, color.b, color.a};
    // The segment count must be positive, since the angle divides by it. The first column is
    // repeated to close the ring: 12 segments make 13 columns of two vertices, foot then top.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.f * float(M_PI) * float(i) / float(segments);
        Vec3 n{std::cos(a), 0, std::sin(a)};
        positions.push_back(base + n * radius);
        positions.push_back(base + n * radius + Vec3(0, height, 0));
        normals.push_back(n);
        normals.push_back(n);
        colors.push_back(col);
        colors.push_back(col);
    }
    for (int i = 0; i < segments; ++i) {
        std::uint32_t a = start + 2 * i;
        for (std::uint32_t k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) indices.push_back(k);
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? height : 0;
        Vec3 n{0, cap ? 1.f : -1.f, 0};
        auto c = static_cast<std::uint32_t>(positions.size());
        positions.push_back(base + Vec3(0, y, 0));
        normals.push_back(n);
        colors.push_back(col);
        for (int i = 0; i <= segments; ++i) {
            float a = 2.f * float(M_PI) * float(i) / float(segments);
            positions.push_back(base + Vec3(std::cos(a) * radius, y, std::sin(a) * radius));
            normals.push_back(n);
            colors.push_back(col);
        }
        for (int i = 0; i < segments; ++i) {
            // Angles turn from +X to +Z, clockwise seen from above, so the top cap takes its rim
            // vertices in reverse.
            if (cap) {
                for (std::uint32_t k : {c, c + 2 + i, c + 1 + i}) indices.push_back(k);
            } else {
                for (std::uint32_t k : {c, c + 1 + i, c + 2 + i}) indices.push_back(k);
            }
        }
    }
    ++version;
}

void Mesh::addSphere(const Vec3& center, float radius, const Color& color, int segments) {
    auto start = static_cast<std::uint32_t>(positions.size());
    Vec4 col{color.r, color.g, color.b, color.a};
    // 10 segments give 6 rings, so 7 rows of 11 vertices, the last in each row repeating the first
    // one's place.
    int rings = segments / 2 + 1;
    for (int r = 0; r <= rings; ++r) {
        float phi = float(M_PI) * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            float th = 2.f * float(M_PI) * float(s) / float(segments);
            Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            positions.push_back(center + n * radius);
            normals.push_back(n);
            colors.push_back(col);
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = start + r * row + s, b = a + row;
            // At each pole a whole row shares one point, so one of these two triangles has no area
            // there.
            for (std::uint32_t k : {a, a + 1, b, a + 1, b + 1, b}) indices.push_back(k);
        }
    ++version;
}

std::shared_ptr<Mesh> Mesh::box(const Vec3& size, const Color& color) {
    auto m = std::make_shared<Mesh>();
    m->addBox(Vec3(0), size, color);
    return m;
}

}  // namespace platform
