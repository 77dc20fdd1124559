// UiList: one frame of the UI as plain CPU data, between the UI pass (UiRenderer and its Painter) and a
// backend, as DrawList is for the 3D scene. Every quad samples one texture, the UI atlas, so a frame is one
// batch, one draw call; a second batch starts only when the atlas ran full and started over mid-frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::render {

// Window pixels, origin top-left, y down.
struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly, hw, hh;      // position in the shape's own frame, and the shape's half size
    float radius, mode;        // corner radius or stroke width; what the fragment does (see Painter)
    float cx0, cy0, cx1, cy1;  // clip rectangle: pixels whose centre lies outside it are not drawn
};

// Atlas pixels to copy into the backend's atlas texture (rows top to bottom, RGBA).
struct AtlasUpload {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Quads [first, first + count) of the list's vertices, drawn after `uploads` are copied into the atlas.
struct UiBatch {
    std::size_t first = 0, count = 0;
    std::vector<AtlasUpload> uploads;
};

struct UiList {
    int width = 0, height = 0;  // the framebuffer the UI is drawn over
    int atlasSize = 0;          // the atlas texture's side, texels
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    // Draw calls a backend makes for this list: one per batch that has quads.
    int drawCalls() const {
        int n = 0;
        for (const UiBatch& b : batches) n += b.count > 0;
        return n;
    }
};

}  // namespace platform::render
