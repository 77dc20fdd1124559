/*
 * Packs bitmaps onto shelves and queues each one, with its border, as an upload. add() tries
 * place() and, when the page is full, calls reset() and tries once more; picture() keeps a cache
 * on top, keyed by the pixels' address. A reset makes earlier regions stale, so code that holds
 * them must compare generation() again after adding anything. Uploads still pending at a reset
 * stay queued ahead of the new page's unless beforeReset takes them.
 */
#include "platform/render/UiAtlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/net/ImageCodec.h"

namespace platform::render {

namespace {

constexpr int kWhiteSide = 4;

bool wellFormed(const ui::Pixels& p) {
    return p.width > 0 && p.height > 0 && p.rgba.size() >= size_t(p.width) * p.height * 4;
}

}  // namespace

UiAtlas::UiAtlas() {
    reset();
}

void UiAtlas::reset() {
    // The callback runs while the old generation and white texel still stand; the first call, from
    // the constructor, has no old page to announce.
    if (gen > 0 && beforeReset) beforeReset();
    shelfX = shelfY = shelfHeight = 0;
    ++gen;
    // A block of white for the flat shapes (they ignore the texel, but every quad samples something).
    std::vector<std::uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
    // Dereferenced unchecked because a 6 x 6 cell always fits an empty page.
    Region w = *place(kWhiteSide, kWhiteSide, white.data(), true);
    // The middle of the block, so filtering there blends white with white.
    whiteUv = (w.uv0 + w.uv1) * 0.5f;
}

std::optional<UiAtlas::Region> UiAtlas::place(int w, int h, const std::uint8_t* rgba, bool extendEdges) {
    const int bw = w + 2, bh = h + 2;
    if (w <= 0 || h <= 0 || bw > kSize || bh > kSize) return std::nullopt;
    if (shelfX + bw > kSize) {
        shelfX = 0;
        shelfY += shelfHeight;
        shelfHeight = 0;
    }
    if (shelfY + bh > kSize) return std::nullopt;
    // Starts as zeros, so border texels not written below stay transparent.
    AtlasUpload up{shelfX, shelfY, bw, bh, std::vector<std::uint8_t>(size_t(bw) * bh * 4, 0)};
    for (int y = 0; y < bh; ++y) {
        int sy = y - 1;
        // The border row y = 0 gives sy = -1, clamped to the first bitmap row; without extendEdges
        // it is skipped.
        if (extendEdges) sy = std::clamp(sy, 0, h - 1);
        if (sy < 0 || sy >= h) continue;
        std::uint8_t* row = &up.rgba[size_t(y) * bw * 4];
        std::memcpy(row + 4, rgba + size_t(sy) * w * 4, size_t(w) * 4);
        if (extendEdges) {
            std::memcpy(row, row + 4, 4);
            std::memcpy(row + size_t(bw - 1) * 4, row + size_t(bw - 2) * 4, 4);
        }
    }
    const float s = 1.f / kSize;
    Region r{Vec2(float(shelfX + 1), float(shelfY + 1)) * s,
             Vec2(float(shelfX + 1 + w), float(shelfY + 1 + h)) * s};
    pending.push_back(std::move(up));
    shelfX += bw;
    shelfHeight = std::max(shelfHeight, bh);
    return r;
}

std::optional<UiAtlas::Region> UiAtlas::add(int w, int h, const std::uint8_t* rgba, bool extendEdges) {
    if (auto r = place(w, h, rgba, extendEdges)) return r;
    // Checked before reset(), so an oversized bitmap does not throw away the page for nothing.
    if (w + 2 > kSize || h + 2 > kSize) return std::nullopt;
    reset();
    // This can still fail: a 1022 x 1022 bitmap needs the whole page, and the white block already
    // holds a corner.
    return place(w, h, rgba, extendEdges);
}

UiAtlas::Region UiAtlas::picture(const std::shared_ptr<const ui::Pixels>& pixels) {
    Region blank{whiteUv, whiteUv};
    if (!pixels || !wellFormed(*pixels)) return blank;
    auto it = pictures.find(pixels.get());
    // The owner check matters because a new picture may be allocated at a freed one's address.
    if (it != pictures.end() && it->second.generation == gen && !it->second.owner.expired())
        return it->second.region;
    std::optional<Region> r;
    if (pixels->width <= kPictureSide && pixels->height <= kPictureSide) {
        r = add(pixels->width, pixels->height, pixels->rgba.data(), true);
    } else {
        // Shrinking works in place, so it is done on a copy of the shared pixels.
        ui::Pixels small = *pixels;
        net::shrinkToFit(small, kPictureSide);
        r = add(small.width, small.height, small.rgba.data(), true);
    }
    if (!r) return blank;
    // The generation is read after add(), which may have raised it. The weak pointer does not keep
    // the pixels alive.
    pictures[pixels.get()] = {pixels, *r, gen};
    return *r;
}

std::vector<AtlasUpload> UiAtlas::takeUploads() {
    return std::exchange(pending, {});
}

void UiAtlas::collect() {
    std::erase_if(pictures,
                  [&](const auto& e) { return e.second.owner.expired() || e.second.generation != gen; });
}

}  // namespace platform::render
