/*
 * Paints into an 8-bit RGBA buffer and supplies the repeatable noise used to texture it. Colours
 * are floats from 0 to 1 on the way in and out, and byte() converts them for storage. rect() goes
 * through blend() pixel by pixel, while fill() overwrites. noise() interpolates between hash()
 * values at grid corners, so equal arguments give equal pictures.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

namespace {

// Clamps before scaling, so a colour above 1 becomes 255 and does not wrap; 0.5 rounds to 128.
std::uint8_t byte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

Image::Image(int w, int h, const Color& c) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4) {
    fill(c);
}

Color Image::pixel(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    return Color::rgb(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f);
}

void Image::blend(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = at(x, y);
    const float a = std::clamp(c.a, 0.f, 1.f);
    p[0] = byte(c.r * a + p[0] / 255.f * (1 - a));
    p[1] = byte(c.g * a + p[1] / 255.f * (1 - a));
    p[2] = byte(c.b * a + p[2] / 255.f * (1 - a));
    // Coverage accumulates: alpha 0.5 over a stored 0.5 gives about 0.75.
    p[3] = byte(a + p[3] / 255.f * (1 - a));
}

void Image::fill(const Color& c) {
    const std::uint8_t v[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    for (size_t i = 0; i < rgba.size(); i += 4) std::copy(v, v + 4, &rgba[i]);
}

void Image::rect(int x, int y, int w, int h, const Color& c) {
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) blend(i, j, c);
}

void Image::darken(int x, int y, int w, int h, float k) {
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) {
            std::uint8_t* p = at(i, j);
            for (int ch = 0; ch < 3; ++ch) p[ch] = byte(p[ch] / 255.f * k);
        }
}

float Image::hash(int x, int y, int seed) {
    // Unsigned arithmetic, so negative coordinates and overflow wrap in a defined way.
    auto h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result cannot round up to 1.
    return float(h & 0xffffffu) / float(0x1000000);
}

float Image::noise(float x, float y, float cell, int period, int seed) {
    const float fx = x / cell, fy = y / cell;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    auto corner = [&](int i, int j) {
        // The second modulo handles negative cells: with period 8, -1 becomes 7. A period of 0 or
        // less turns wrapping off.
        auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
        return hash(wrap(i), wrap(j), seed);
    };
    // Smoothstep weights flatten the slope at cell borders, which hides the grid.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * sx;
    const float bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace platform::render
