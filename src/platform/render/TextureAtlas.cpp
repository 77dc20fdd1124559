/*
 * Reserves a place for each named tile as it is registered and leaves the painting for later, so
 * UVs can be handed out before any texel exists. add() records an entry and raises a change
 * counter; levels() repaints all entries from their stored painters when that counter differs from
 * the one it last painted, then derives each smaller level from the one above. Entries are not
 * moved or removed, so a rectangle once returned stays right as tiles are added. The constructor
 * must register the plain tile first, because entry 0 answers for unknown names.
 */
#include "platform/render/TextureAtlas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform::render {

TextureAtlas::TextureAtlas() {
    // With 16 texels of padding on each side this tile's cell covers texels 0 to 47, which is why
    // UV (0, 0) lands on white.
    add(
        kPlain, kPadding, kPadding, [](Image& img) { img.fill(Color::rgb(1, 1, 1)); }, Edges::Clamp);
    add(
        kSoftSpot, 32, 32,
        [](Image& img) {
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    // Texel centres mapped to -1..1: in a 32-texel row, x = 0 gives -0.97 and x =
                    // 31 gives +0.97, so the spot is symmetric.
                    const float dx = (float(x) + 0.5f) / float(img.width) * 2 - 1;
                    const float dy = (float(y) + 0.5f) / float(img.height) * 2 - 1;
                    // The corners lie further out than 1; held at 1 they get alpha 0, where the
                    // curve below would otherwise turn back.
                    const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.f);
                    const float a = 1 - r * r * (3 - 2 * r);  // smooth to nothing at the rim
                    std::uint8_t* t = img.at(x, y);
                    t[0] = t[1] = t[2] = 255;
                    t[3] = std::uint8_t(std::lround(a * 255.f));
                }
        },
        Edges::Clamp);
}

UvRect TextureAtlas::add(const std::string& name, int width, int height, Painter paint, Edges edges) {
    // A known name returns before size and painter are looked at, so registering it again with
    // others changes nothing.
    if (auto it = byName.find(name); it != byName.end()) return tile(name);
    assert(width >= kPadding && height >= kPadding && width % kPadding == 0 && height % kPadding == 0 &&
           "tile sides are whole multiples of the padding, so every mip level stays aligned");
    // Where assert is compiled out, sides are rounded up instead: 20 becomes 32, and 0 becomes 16.
    width = std::max(kPadding, (width + kPadding - 1) / kPadding * kPadding);
    height = std::max(kPadding, (height + kPadding - 1) / kPadding * kPadding);
    const int cellW = width + 2 * kPadding, cellH = height + 2 * kPadding;
    // A new shelf starts below the tallest cell of the last one.
    if (shelfX + cellW > kSize) {
        shelfX = 0;
        shelfY += shelfHeight;
        shelfHeight = 0;
    }
    if (cellW > kSize || shelfY + cellH > kSize) {
        log::error("texture atlas full: tile " + name + " (" + std::to_string(width) + "x" +
                   std::to_string(height) + ") not added");
        return tile(kPlain);
    }
    Entry e{name, shelfX + kPadding, shelfY + kPadding, width, height, std::move(paint), edges};
    shelfX += cellW;
    shelfHeight = std::max(shelfHeight, cellH);
    // An index rather than a pointer, since entries may reallocate as it grows; it is taken before
    // the push, so it is the new entry's own.
    byName[name] = entries.size();
    entries.push_back(std::move(e));
    ++changes;
    return tile(name);
}

UvRect TextureAtlas::tile(const std::string& name) const {
    auto it = byName.find(name);
    const Entry& e = entries[it == byName.end() ? 0 : it->second];
    const float s = 1.f / float(kSize);
    return {Vec2(float(e.x), float(e.y)) * s, Vec2(float(e.x + e.width), float(e.y + e.height)) * s};
}

void TextureAtlas::pad(Image& level, const Entry& e, int shift) const {
    // Positions and sides are multiples of 16 and shift is at most 4, so these shifts lose
    // nothing.
    const int x0 = e.x >> shift, y0 = e.y >> shift, w = e.width >> shift, h = e.height >> shift;
    const int p = kPadding >> shift;
    // The texel of the tile that padding texel (dx, dy), relative to the tile's corner, repeats.
    auto source = [&](int d, int n) {
        if (e.edges == Edges::Clamp) return std::clamp(d, 0, n - 1);
        // The remainder of a negative number is negative in C++, hence the second step: d = -1
        // with n = 64 gives 63, the opposite edge.
        return ((d % n) + n) % n;
    };
    for (int dy = -p; dy < h + p; ++dy)
        for (int dx = -p; dx < w + p; ++dx) {
            if (dx >= 0 && dx < w && dy >= 0 && dy < h) continue;
            const std::uint8_t* from = level.at(x0 + source(dx, w), y0 + source(dy, h));
            std::copy(from, from + 4, level.at(x0 + dx, y0 + dy));
        }
}

const std::vector<Image>& TextureAtlas::levels() {
    if (paintedVersion == changes && !pixels.empty()) return pixels;
    pixels.clear();
    pixels.reserve(kLevels);
    pixels.emplace_back(kSize, kSize);
    Image& base = pixels[0];
    for (const Entry& e : entries) {
        // The painter gets a picture of its own, not the atlas, so its coordinates start at 0; an
        // entry without a painter stays white.
        Image tilePixels(e.width, e.height, Color::rgb(1, 1, 1));
        if (e.paint) e.paint(tilePixels);
        ++painted;
        for (int y = 0; y < e.height; ++y)
            std::copy(tilePixels.at(0, y), tilePixels.at(0, y) + size_t(e.width) * 4, base.at(e.x, e.y + y));
        pad(base, e, 0);
    }
    for (int l = 1; l < kLevels; ++l) {
        const Image& above = pixels[size_t(l - 1)];
        Image level(kSize >> l, kSize >> l);
        // Each tile from its own texels of the level above, a box of four, then padded again.
        for (const Entry& e : entries) {
            const int x0 = e.x >> l, y0 = e.y >> l, w = e.width >> l, h = e.height >> l;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    std::uint8_t* to = level.at(x0 + x, y0 + y);
                    for (int ch = 0; ch < 4; ++ch) {
                        int sum = 0;
                        for (int k = 0; k < 4; ++k)
                            sum += above.at(2 * (x0 + x) + (k & 1), 2 * (y0 + y) + (k >> 1))[ch];
                        // Adding 2 rounds to nearest: two texels of 255 and two of 0 sum to 510
                        // and give 128.
                        to[ch] = std::uint8_t((sum + 2) / 4);
                    }
                }
            pad(level, e, l);
        }
        pixels.push_back(std::move(level));
    }
    paintedVersion = changes;
    return pixels;
}

void TextureAtlas::releasePixels() {
    pixels.clear();
    pixels.shrink_to_fit();
    // The change counter never goes below 0, so -1 cannot match it.
    paintedVersion = -1;
}

TextureAtlas& TextureAtlas::current() {
    return Engine::current().state<TextureAtlas>();
}

}  // namespace platform::render
