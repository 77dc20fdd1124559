// Painter: batched 2D drawing in window pixels (origin top-left, y down) for the UI pass: anti-aliased
// rounded rectangles, rings, triangles, lines, pictures and glyph quads, written into a UiList. Every quad
// samples the UI atlas and carries its own clip rectangle, so neither a picture nor a clip breaks the batch:
// a frame is one draw call (two when the atlas starts over mid-frame).
#pragma once

#include <memory>

#include "platform/Math.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiList.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RectTransform.h"

namespace platform::render {

class Painter {
public:
    using Rect = ui::Rect;

    explicit Painter(UiAtlas& atlas);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts a frame over a framebuffer of this size; end() closes it and returns it for a backend.
    void begin(int width, int height);
    const UiList& end();

    void rect(const Rect& r, const Color& c, float radius = 0);
    // A rectangle of `size` centred at `center`, turned by `radians`, with rounded corners.
    void rotatedRect(Vec2 center, Vec2 size, float radians, const Color& c, float radius = 0);
    void disc(Vec2 center, float radius, const Color& c);
    // A circle outline of `radius` (to the middle of the stroke) and `thickness`.
    void ring(Vec2 center, float radius, float thickness, const Color& c);
    void line(Vec2 a, Vec2 b, float width, const Color& c);
    void triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color);
    // Decoded pixels stretched over `r`, tinted; uv0..uv1 pick a part of the picture (0..1 over it).
    void picture(const Rect& r, const std::shared_ptr<const ui::Pixels>& pixels, Vec2 uv0, Vec2 uv1,
                 const Color& tint);
    // A glyph quad: atlas coordinates of its coverage (the atlas's alpha).
    void glyph(const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c);

    // Limits drawing to a rectangle (window pixels) until clearClip().
    void setClip(const Rect& r);
    void clearClip();
    // Closes the current batch: the atlas is about to start over.
    void flush();

    const UiList& list() const { return frame; }
    int drawCalls() const { return frame.drawCalls(); }
    UiAtlas& atlas() { return texels; }

private:
    void push(const Vec2 p[4], const Vec2 uv[4], const Color& c, const Vec2 local[4], Vec2 half, float radius,
              float mode);

    UiAtlas& texels;
    UiList frame;
    float clip[4] = {};
};

}  // namespace platform::render
