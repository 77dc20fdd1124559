/*
 * Turns shapes, pictures and glyphs into one vertex list, split into batches that carry the atlas
 * uploads their quads need. A frame runs from begin() through the drawing calls to end(), which
 * returns the finished list. Each shape ends up in push(), where a mode number tells apart solid
 * boxes (0), pictures (1), glyphs (2) and rings (3). The clip rectangle is state that applies to
 * whatever is pushed after it is set.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

namespace {

constexpr float kNoClip = 1e9f;

}  // namespace

Painter::Painter(UiAtlas& atlas) : texels(atlas) {
    // Quads already pushed hold coordinates into the atlas as it is now, so their batch is closed
    // before the atlas starts over. The callback captures `this`, so the painter must stay at its
    // address.
    texels.beforeReset = [this] { flush(); };
}

void Painter::begin(int w, int h) {
    frame.width = w;
    frame.height = h;
    frame.atlasSize = UiAtlas::kSize;
    frame.vertices.clear();
    frame.batches.assign(1, {});
    clearClip();
}

const UiList& Painter::end() {
    flush();
    clearClip();
    texels.collect();
    return frame;
}

void Painter::flush() {
    if (frame.batches.empty()) frame.batches.emplace_back();
    UiBatch& b = frame.batches.back();
    for (AtlasUpload& u : texels.takeUploads()) b.uploads.push_back(std::move(u));
    b.count = frame.vertices.size() - b.first;
    // A batch without vertices stays open, so its uploads wait for the next quads. With first = 12
    // and 30 vertices, count becomes 18 and the next batch starts at 30.
    if (b.count > 0) frame.batches.push_back({frame.vertices.size(), 0, {}});
}

void Painter::push(const Vec2 p[4], const Vec2 uv[4], const Color& c, const Vec2 local[4], Vec2 half,
                   float radius, float mode) {
    // Two triangles share the diagonal from corner 0 to corner 2. Each vertex carries the clip, so
    // changing it needs no new batch.
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        frame.vertices.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, local[i].x,
                                  local[i].y, half.x, half.y, radius, mode, clip[0], clip[1], clip[2],
                                  clip[3]});
}

void Painter::rect(const Rect& r, const Color& c, float radius) {
    if (c.a <= 0 || r.size.x <= 0 || r.size.y <= 0) return;
    rotatedRect(r.center(), r.size, 0, c, radius);
}

void Painter::rotatedRect(Vec2 center, Vec2 size, float radians, const Color& c, float radius) {
    if (c.a <= 0) return;
    // Half a pixel of margin on every side so the anti-aliased edge is not cut off.
    Vec2 half = size * 0.5f;
    Vec2 h = half + Vec2(1, 1);
    float cs = std::cos(radians), sn = std::sin(radians);
    Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    Vec2 p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = center + Vec2(local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs);
    Vec2 uv[4] = {texels.white(), texels.white(), texels.white(), texels.white()};
    // A radius beyond half the shorter side is cut down: a 40 x 10 box asked for 8 gets 5.
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    push(p, uv, c, local, half, radius, 0);
}

void Painter::disc(Vec2 center, float radius, const Color& c) {
    rect({center - Vec2(radius), Vec2(2 * radius)}, c, radius);
}

void Painter::ring(Vec2 center, float radius, float thickness, const Color& c) {
    if (c.a <= 0) return;
    float e = radius + thickness * 0.5f + 1;
    Vec2 local[4] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = center + local[i];
    Vec2 uv[4] = {texels.white(), texels.white(), texels.white(), texels.white()};
    // In mode 3 the half-size field carries the ring's radius and the radius field its thickness.
    push(p, uv, c, local, Vec2(radius, 0), thickness, 3);
}

void Painter::line(Vec2 a, Vec2 b, float width, const Color& c) {
    Vec2 d = b - a;
    float len = glm::length(d);
    if (len <= 0) return;
    // Lengthened by one width and rounded by half of it, so the round caps are centred on `a` and
    // `b`.
    rotatedRect((a + b) * 0.5f, {len + width, width}, std::atan2(d.y, d.x), c, width * 0.5f);
}

void Painter::triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color) {
    if (color.a <= 0) return;
    // The third corner is repeated, which leaves the quad's second triangle without area.
    Vec2 p[4] = {a, b, c, c};
    Vec2 uv[4] = {texels.white(), texels.white(), texels.white(), texels.white()};
    Vec2 local[4] = {};
    // A huge box: the distance test always passes, so the triangle is solid.
    push(p, uv, color, local, Vec2(1e6f, 1e6f), 0, 0);
}

void Painter::picture(const Rect& r, const std::shared_ptr<const ui::Pixels>& pixels, Vec2 uv0, Vec2 uv1,
                      const Color& tint) {
    UiAtlas::Region at = texels.picture(pixels);
    // uv0 and uv1 are relative to the picture: 0.5 in a region from 0.25 to 0.5 maps to 0.375.
    auto map = [&](Vec2 t) { return at.uv0 + (at.uv1 - at.uv0) * t; };
    Vec2 p[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    Vec2 uv[4] = {map(uv0), map({uv1.x, uv0.y}), map(uv1), map({uv0.x, uv1.y})};
    Vec2 local[4] = {};
    push(p, uv, tint, local, {}, 0, 1);
}

void Painter::glyph(const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c) {
    Vec2 p[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    Vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    Vec2 local[4] = {};
    push(p, uv, c, local, {}, 0, 2);
}

void Painter::setClip(const Rect& r) {
    // Whole pixels, as a scissor box would take them: those whose centres fall inside.
    float x = std::floor(r.min.x), y = std::floor(r.min.y);
    clip[0] = x;
    clip[1] = y;
    // The size is rounded up separately from the origin: x = 10.6 with width 20.2 clips from 10 to
    // 31. A negative size gives an empty clip.
    clip[2] = x + std::max(std::ceil(r.size.x), 0.f);
    clip[3] = y + std::max(std::ceil(r.size.y), 0.f);
}

void Painter::clearClip() {
    clip[0] = clip[1] = -kNoClip;
    clip[2] = clip[3] = kNoClip;
}

}  // namespace platform::render
