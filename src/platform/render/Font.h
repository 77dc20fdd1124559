// Font: DejaVu Sans (regular and bold) rasterised with stb_truetype into the UI atlas, glyph by glyph at the
// exact pixel size asked for, so labels stay crisp at every window size. When the atlas starts over, the
// glyphs are rasterised again as they are next drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace platform::render {

class UiAtlas;

class Font {
public:
    struct Glyph {
        Vec2 uv0, uv1;      // atlas coordinates
        Vec2 offset;        // top-left of the bitmap from the pen position on the baseline, pixels, y down
        Vec2 size;          // bitmap size in pixels
        float advance = 0;  // pen advance in pixels
    };
    struct Metrics {
        float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
        float lineHeight() const { return ascent - descent + lineGap; }
    };

    explicit Font(UiAtlas& atlas);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads the font files. False: text is not drawn.
    bool load();
    bool loaded() const { return faces[0] != nullptr; }

    // The glyph of `codepoint` at `px` pixels per em, rasterised on first use. Never null once loaded.
    const Glyph& glyph(bool bold, int px, std::uint32_t codepoint);
    float advance(bool bold, int px, std::uint32_t codepoint);
    float kerning(bool bold, int px, std::uint32_t a, std::uint32_t b);
    Metrics metrics(bool bold, int px);

    // Decodes UTF-8 into code points; malformed bytes become U+FFFD.
    static std::vector<std::uint32_t> decode(const std::string& utf8);

private:
    struct Face;
    Face* face(bool bold) { return faces[bold ? 1 : 0] ? faces[bold ? 1 : 0].get() : faces[0].get(); }

    UiAtlas& atlas;
    std::unique_ptr<Face> faces[2];
    std::unordered_map<std::uint64_t, Glyph> cache;  // glyphs placed in the atlas's current generation
    int cacheGeneration = 0;
    // In font units, by face and code point (pair): looked up in the font's tables on first use only, as
    // every label is measured and laid out again each frame.
    std::unordered_map<std::uint64_t, int> advances, kerns;
};

}  // namespace platform::render
