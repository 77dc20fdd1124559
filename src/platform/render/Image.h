// Image: an RGBA picture of 8-bit channels in CPU memory, row 0 at the top, for textures painted in code.
// The painting helpers blend by the colour's alpha; coordinates outside the picture are clipped.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace platform::render {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, row by row from the top

    Image() = default;
    Image(int width, int height, const Color& fill = Color::rgb(0, 0, 0, 0));

    std::uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    Color pixel(int x, int y) const;
    // Blends `c` over the pixel by c.a (1: replaces it).
    void blend(int x, int y, const Color& c);
    void fill(const Color& c);
    // Blends `c` over the rectangle [x, x+w) x [y, y+h).
    void rect(int x, int y, int w, int h, const Color& c);
    // Multiplies every pixel's colour in the rectangle by `k` (alpha unchanged): shading, grime, wear.
    void darken(int x, int y, int w, int h, float k);

    // A repeatable pseudo-random value in [0, 1) for integer coordinates and a seed: speckle and grain.
    static float hash(int x, int y, int seed);
    // Smooth value noise in [0, 1) at (x, y) / cell, periodic over `period` cells, so that a texture of
    // period * cell pixels tiles without a seam.
    static float noise(float x, float y, float cell, int period, int seed);
};

}  // namespace platform::render
