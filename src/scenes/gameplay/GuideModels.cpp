#include "scenes/gameplay/GuideModels.h"

#include <utility>
#include <vector>

#include "platform/Mesh.h"

namespace scenes::gameplay {

namespace {

using platform::Color;
using platform::Mesh;
using platform::Vec2;
using platform::Vec3;

void vertex(Mesh& m, Vec3 p, Vec3 n, const Color& c) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.colors.push_back({c.r, c.g, c.b, c.a});
}

// A triangle of vertices already added, wound so that it faces along their normal (the mesh's convention,
// as Mesh::addQuad: counter-clockwise seen from the front, cross(b - a, c - a) points out of it).
void triangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
    if (glm::dot(glm::cross(pb - pa, pc - pa), m.normals[a]) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat face: a convex polygon given in order, all with normal `n`.
void face(Mesh& m, const std::vector<Vec3>& points, Vec3 n, const Color& c) {
    auto base = std::uint32_t(m.positions.size());
    for (const Vec3& p : points) vertex(m, p, n, c);
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) triangle(m, base, base + i, base + i + 1);
}

// A convex polygon in the XZ plane extruded from y0 to y1: its top face in `top`, bottom and sides in `side`.
void prism(Mesh& m, const std::vector<Vec2>& outline, float y0, float y1, const Color& top,
           const Color& side) {
    std::vector<Vec3> upper, lower;
    for (Vec2 p : outline) {
        upper.push_back({p.x, y1, p.y});
        lower.push_back({p.x, y0, p.y});
    }
    face(m, upper, {0, 1, 0}, top);
    face(m, lower, {0, -1, 0}, side);
    Vec2 centre(0);
    for (Vec2 p : outline) centre += p / float(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Vec2 d = glm::normalize(b - a);
        Vec2 out{d.y, -d.x};
        if (glm::dot(out, (a + b) * 0.5f - centre) < 0) out = -out;
        face(m, {{a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}}, {out.x, 0, out.y}, side);
    }
}

}  // namespace

std::shared_ptr<Mesh> wayPointArrowMesh() {
    auto m = std::make_shared<Mesh>();
    // Head: a wide triangle from z = -0.05 to the tip at 0.85; shaft: a block from -0.85 to -0.05.
    const float headBase = -0.05f, tip = 0.85f, halfHead = 0.55f, halfShaft = 0.19f, tail = -0.85f;
    const float thick = 0.16f;
    prism(*m, {{-halfHead, headBase}, {halfHead, headBase}, {0, tip}}, -thick / 2, thick / 2, kArrowHead,
          kArrowHead.scaled(0.7f));
    prism(*m,
          {{-halfShaft, tail},
           {halfShaft, tail},
           {halfShaft, headBase + 0.01f},
           {-halfShaft, headBase + 0.01f}},
          -thick / 2, thick / 2, kArrowShaft, kArrowShaft.scaled(0.7f));
    // The rim: the same outline 15 % larger, dark, just behind.
    const Color rim = Color::rgb(0.12f, 0.08f, 0.02f);
    const float k = 1.15f, r0 = -thick / 2 - 0.07f, r1 = -thick / 2 - 0.01f;
    prism(*m, {{-halfHead * k, headBase - 0.08f}, {halfHead * k, headBase - 0.08f}, {0, tip + 0.12f}}, r0, r1,
          rim, rim);
    prism(*m,
          {{-halfShaft - 0.07f, tail - 0.07f},
           {halfShaft + 0.07f, tail - 0.07f},
           {halfShaft + 0.07f, headBase},
           {-halfShaft - 0.07f, headBase}},
          r0, r1, rim, rim);
    return m;
}

void addChevron(Mesh& m, const Vec3& c, Vec2 direction, float width, float length, const Color& color) {
    Vec2 f = glm::length(direction) > 1e-5f ? glm::normalize(direction) : Vec2(0, 1);
    Vec2 r{f.y, -f.x};                 // right of the direction, as the city's +Z forward has +X on its right
    const float arm = length * 0.45f;  // thickness of each arm, along the direction
    auto at = [&](float side, float ahead) {
        Vec2 p = Vec2(c.x, c.z) + r * side + f * ahead;
        return Vec3(p.x, c.y, p.y);
    };
    float h = width * 0.5f, tipAhead = length * 0.5f, backAhead = -length * 0.5f;
    // Two arms meeting at the tip, each a flat quad facing up.
    for (float s : {-1.f, 1.f})
        face(m, {at(0, tipAhead), at(s * h, backAhead + arm), at(s * h, backAhead), at(0, tipAhead - arm)},
             {0, 1, 0}, color);
    ++m.version;
}

}  // namespace scenes::gameplay
