// Painter: batched 2D drawing in window pixels (origin top-left, y down) for the UI pass: anti-aliased
// rounded rectangles, rings, triangles, lines, textured images and glyph quads. Everything goes into one
// vertex buffer and is drawn with one shader; the batch is flushed only when the texture or the clip
// rectangle changes.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/sdl/ShaderProgram.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectTransform.h"

namespace platform::sdl {

class Painter {
public:
    using Rect = ui::Rect;

    Painter();
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool init();
    // Starts a pass over a framebuffer of this size: blending on, depth off.
    void begin(int width, int height);
    void end();

    void rect(const Rect& r, const Color& c, float radius = 0);
    // A rectangle of `size` centred at `center`, turned by `radians`, with rounded corners.
    void rotatedRect(Vec2 center, Vec2 size, float radians, const Color& c, float radius = 0);
    void disc(Vec2 center, float radius, const Color& c);
    // A circle outline of `radius` (to the middle of the stroke) and `thickness`.
    void ring(Vec2 center, float radius, float thickness, const Color& c);
    void line(Vec2 a, Vec2 b, float width, const Color& c);
    void triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color);
    // An RGBA texture stretched over `r`, tinted.
    void image(const Rect& r, unsigned texture, Vec2 uv0, Vec2 uv1, const Color& tint);
    // A glyph quad from a single-channel (coverage) texture.
    void glyph(const Rect& r, unsigned texture, Vec2 uv0, Vec2 uv1, const Color& c);

    // Limits drawing to a rectangle (window pixels) until clearClip().
    void setClip(const Rect& r);
    void clearClip();
    void flush();

    // The texture of decoded picture pixels, uploaded once while the pixels live.
    unsigned textureFor(const std::shared_ptr<const ui::Pixels>& pixels);
    // Drops textures whose pixels are gone.
    void collect();

    int drawCalls() const { return calls; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly, hw, hh;
        float radius, mode;
    };
    void use(unsigned texture);
    void push(const Vec2 p[4], const Vec2 uv[4], const Color& c, const Vec2 local[4], Vec2 half, float radius,
              float mode);

    ShaderProgram shader;
    unsigned vao = 0, vbo = 0, white = 0;
    unsigned currentTexture = 0;
    std::vector<Vertex> vertices;
    int width = 0, height = 0;
    int calls = 0;
    struct Cached {
        std::weak_ptr<const ui::Pixels> owner;
        unsigned texture;
    };
    std::unordered_map<const ui::Pixels*, Cached> textures;
};

}  // namespace platform::sdl
