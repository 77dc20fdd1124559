/*
 * Draws 2D shapes, pictures and glyphs in window pixels, immediately from the caller's view but
 * batched underneath. Between begin and end, each drawing call turns into six vertices queued by
 * push, and flush sends the queue as one draw call. The queue shares one texture and one scissor
 * state, so use, setClip and clearClip flush before changing either, which also keeps the painting
 * order. Textures made from pixel data are cached by address in textureFor and freed by collect or
 * the destructor. init must succeed before the first begin.
 */
#include "platform/sdl/Painter.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::sdl {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aStyle;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vStyle;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vStyle = aStyle;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Modes: 0 rounded box (signed distance, one pixel of anti-aliasing), 1 RGBA texture, 2 glyph coverage, 3
// ring.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vStyle;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    vec4 c = vColor;
    float mode = vStyle.y;
    if (mode < 0.5) {
        float r = vStyle.x;
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (mode < 1.5) {
        c *= t;
    } else if (mode < 2.5) {
        c.a *= t.r;
    } else {
        float d = abs(length(vShape.xy) - vShape.z) - vStyle.x * 0.5;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    oColor = c;
}
)";

}  // namespace

Painter::Painter() = default;

// Needs the GL context still current if init has run. Cached textures go whether or not their
// pixels are still alive.
Painter::~Painter() {
    for (auto& [k, c] : textures) glDeleteTextures(1, &c.texture);
    if (white) glDeleteTextures(1, &white);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
}

bool Painter::init() {
    if (!shader.build("ui", kVertex, kFragment)) return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    auto attrib = [](int index, int count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    attrib(0, 2, offsetof(Vertex, x));
    attrib(1, 2, offsetof(Vertex, u));
    attrib(2, 4, offsetof(Vertex, r));
    attrib(3, 4, offsetof(Vertex, lx));
    attrib(4, 2, offsetof(Vertex, radius));
    glBindVertexArray(0);
    // The fragment shader samples uTex in every mode, so shapes need some valid texture bound.
    // White also leaves a tint unchanged when textureFor falls back to it for a picture.
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// The height is kept for setClip, which has to flip y. The projection puts y = 0 at the top: for a
// height of 600, y = 0 maps to +1 and y = 600 to -1.
void Painter::begin(int w, int h) {
    width = w;
    height = h;
    calls = 0;
    currentTexture = white;
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader.use();
    shader.set("uProj", glm::ortho(0.f, float(w), float(h), 0.f, -1.f, 1.f));
    shader.setInt("uTex", 0);
}

// The last quads are flushed while their scissor rectangle still applies; only then is it switched
// off.
void Painter::end() {
    flush();
    clearClip();
    glDepthMask(GL_TRUE);
}

// An empty queue returns early, so the flushes made by clip and texture changes cost no draw call
// when nothing is waiting.
void Painter::flush() {
    if (vertices.empty()) return;
    shader.use();
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, currentTexture);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
    vertices.clear();
    ++calls;
}

// Shapes never come through here: modes 0 and 3 ignore the texel, so they join the current batch
// whatever its texture.
void Painter::use(unsigned texture) {
    if (texture == currentTexture) return;
    flush();
    currentTexture = texture;
}

// Corners run round the quad, and the two triangles share the diagonal from 0 to 2. The
// initialiser follows the field order of Vertex. The meaning of half and radius depends on the
// mode: a ring passes its radius in half.x and its thickness in radius.
void Painter::push(const Vec2 p[4], const Vec2 uv[4], const Color& c, const Vec2 local[4], Vec2 half,
                   float radius, float mode) {
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        vertices.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, local[i].x, local[i].y,
                            half.x, half.y, radius, mode});
}

void Painter::rect(const Rect& r, const Color& c, float radius) {
    if (c.a <= 0 || r.size.x <= 0 || r.size.y <= 0) return;
    rotatedRect(r.center(), r.size, 0, c, radius);
}

// The local corners stay unrotated, so the shader measures distance in the box's own axes at any
// angle. For a box 10 wide, coverage is 1 at x = 4.5, 0.5 on the edge at 5 and 0 at 5.5, inside
// the quad's corner at 6. Sizes must not be negative, or the clamp of the radius has an upper
// bound below its lower one.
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
    Vec2 uv[4] = {};
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    push(p, uv, c, local, half, radius, 0);
}

// With the radius at half the side, the box distance reduces to length(local) - radius, a circle.
void Painter::disc(Vec2 center, float radius, const Color& c) {
    rect({center - Vec2(radius), Vec2(2 * radius)}, c, radius);
}

// Radius 20 and thickness 4 cover 18 to 22. Coverage fades to 0 at 22.5, so the quad reaches out
// to 23.
void Painter::ring(Vec2 center, float radius, float thickness, const Color& c) {
    if (c.a <= 0) return;
    float e = radius + thickness * 0.5f + 1;
    Vec2 local[4] = {{-e, -e}, {e, -e}, {e, e}, {-e, e}};
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = center + local[i];
    Vec2 uv[4] = {};
    push(p, uv, c, local, Vec2(radius, 0), thickness, 3);
}

// The box is one width longer than the segment, giving round caps centred on both ends: (0,0) to
// (10,0) at width 4 spans x from -2 to 12. Equal points draw nothing, not even a dot.
void Painter::line(Vec2 a, Vec2 b, float width, const Color& c) {
    Vec2 d = b - a;
    float len = glm::length(d);
    if (len <= 0) return;
    rotatedRect((a + b) * 0.5f, {len + width, width}, std::atan2(d.y, d.x), c, width * 0.5f);
}

// The repeated third corner makes push's second triangle empty, so a triangle fits the quad path.
// Its edges are not anti-aliased.
void Painter::triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color) {
    if (color.a <= 0) return;
    Vec2 p[4] = {a, b, c, c};
    Vec2 uv[4] = {};
    Vec2 local[4] = {};
    // A huge box: the distance test always passes, so the triangle is solid.
    push(p, uv, color, local, Vec2(1e6f, 1e6f), 0, 0);
}

// The texture is switched before pushing, so quads already queued are drawn with theirs. uv0
// belongs to the top-left corner and uv1 to the bottom-right.
void Painter::image(const Rect& r, unsigned texture, Vec2 uv0, Vec2 uv1, const Color& tint) {
    use(texture);
    Vec2 p[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    Vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    Vec2 local[4] = {};
    push(p, uv, tint, local, {}, 0, 1);
}

// Same quad as image, but mode 2 takes coverage from the texture's red channel and colour from c
// alone.
void Painter::glyph(const Rect& r, unsigned texture, Vec2 uv0, Vec2 uv1, const Color& c) {
    use(texture);
    Vec2 p[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    Vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    Vec2 local[4] = {};
    push(p, uv, c, local, {}, 0, 2);
}

// A new clip replaces the previous one rather than intersecting it. glScissor counts y from the
// bottom: at height 600, a rectangle from y = 100 and 50 high starts at 600 - 150 = 450. Negative
// sizes are a GL error, so they become 0 and hide everything.
void Painter::setClip(const Rect& r) {
    flush();
    glEnable(GL_SCISSOR_TEST);
    int x = int(std::floor(r.min.x)), y = int(std::floor(r.min.y));
    int w = int(std::ceil(r.size.x)), h = int(std::ceil(r.size.y));
    glScissor(x, height - (y + h), std::max(w, 0), std::max(h, 0));
}

void Painter::clearClip() {
    flush();
    glDisable(GL_SCISSOR_TEST);
}

// The cache holds no ownership of the pixels, and a live entry is returned without looking at its
// contents, so changing the pixels in place does not upload them again. Null, empty or too short
// pixel data gives the white texture.
unsigned Painter::textureFor(const std::shared_ptr<const ui::Pixels>& pixels) {
    if (!pixels || pixels->width <= 0 || pixels->height <= 0 ||
        pixels->rgba.size() < size_t(pixels->width) * pixels->height * 4)
        return white;
    auto it = textures.find(pixels.get());
    if (it != textures.end() && !it->second.owner.expired()) return it->second.texture;
    unsigned t = 0;
    if (it != textures.end()) {
        t = it->second.texture;  // same address, new pixels: reuse the name
        // Queued quads still refer to the old picture under this name and must be drawn before it
        // is overwritten.
        if (t == currentTexture) flush();
    } else {
        glGenTextures(1, &t);
    }
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->width, pixels->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, currentTexture);
    textures[pixels.get()] = {pixels, t};
    return t;
}

// Dead entries otherwise stay until their address is reused. Nothing is flushed here, so quads
// queued with a dead picture's texture must be drawn first. erase returns the next entry, so only
// the other branch advances.
void Painter::collect() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
