// UiAtlas: the one texture the UI samples — a white block for flat shapes, the font's glyphs, and decoded
// pictures shrunk to at most kPictureSide — packed on shelves into a kSize x kSize RGBA page. Pixels are not
// kept here: each new entry becomes an upload that the backend copies before it draws the quads using it.
// When the page is full it starts over: whoever batches quads is told first (beforeReset), entries made
// before carry an older generation and are made again on their next use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/render/UiList.h"
#include "platform/ui/Picture.h"

namespace platform::render {

class UiAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr int kPictureSide = 192;

    struct Region {
        Vec2 uv0, uv1;  // atlas coordinates of the entry's texels (its border excluded)
    };

    UiAtlas();

    // Room for a width x height RGBA bitmap with a one-texel border around it: transparent, or, with
    // `extendEdges`, the bitmap's outer texels repeated so that filtering does not fade its edges. Empty if
    // it can never fit. May start the page over first.
    std::optional<Region> add(int width, int height, const std::uint8_t* rgba, bool extendEdges);
    // The region of decoded pixels, added (shrunk to kPictureSide) on first use; the white block for pixels
    // that are empty or malformed.
    Region picture(const std::shared_ptr<const ui::Pixels>& pixels);
    // A texel that is opaque white.
    Vec2 white() const { return whiteUv; }

    // Uploads made since the last call, in the order they were made.
    std::vector<AtlasUpload> takeUploads();
    // Forgets pictures whose pixels are gone (their space comes back when the page starts over).
    void collect();

    // Bumped each time the page starts over; cached regions of an older generation are stale.
    int generation() const { return gen; }
    // Called before the page starts over: flush quads that sample the old contents.
    std::function<void()> beforeReset;

private:
    void reset();
    std::optional<Region> place(int width, int height, const std::uint8_t* rgba, bool extendEdges);

    struct Cached {
        std::weak_ptr<const ui::Pixels> owner;
        Region region;
        int generation;
    };
    std::unordered_map<const ui::Pixels*, Cached> pictures;
    std::vector<AtlasUpload> pending;
    Vec2 whiteUv{0};
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int gen = 0;
};

}  // namespace platform::render
