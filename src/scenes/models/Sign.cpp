#include "scenes/models/Sign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/Mesh.h"
#include "platform/render/Image.h"
#include "platform/render/TextureAtlas.h"

namespace scenes::models {

using platform::Vec3;
namespace render = platform::render;

namespace {

// 5x7 capitals and digits, one byte a row, bit 4 the leftmost column.
constexpr std::array<std::array<unsigned char, 7>, 36> kGlyphs = {{
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},  // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},  // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},  // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},  // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},  // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},  // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},  // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},  // X
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04},  // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // Z
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
}};
constexpr std::array<unsigned char, 7> kBlank = {};
constexpr int kGlyphW = 5, kGlyphH = 7, kGap = 1;

// The sign's picture in the atlas: the board's colour with the text's pixels on it, `cellsAcross` x
// `cellsDown` font pixels as big as fit with a margin. Row 0 at the top.
void paintSign(render::Image& img, const std::string& text, const SignStyle& style, int cellsAcross,
               int cellsDown) {
    img.fill(style.board);
    const int cell = std::max(1, int(std::min(float(img.width) * 0.84f / float(cellsAcross),
                                              float(img.height) * 0.74f / float(cellsDown))));
    const int left = (img.width - cell * cellsAcross) / 2, top = (img.height - cell * cellsDown) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char* rows = glyphRows(text[i]);
        const int col0 = style.vertical ? 0 : int(i) * (kGlyphW + kGap);
        const int row0 = style.vertical ? int(i) * (kGlyphH + kGap) : 0;
        for (int r = 0; r < kGlyphH; ++r)
            for (int c = 0; c < kGlyphW; ++c)
                if (rows[r] & (0x10 >> c))
                    img.rect(left + (col0 + c) * cell, top + (row0 + r) * cell, cell, cell, style.letters);
    }
}

std::string hex(const platform::Color& c) {
    char s[8];
    std::snprintf(s, sizeof s, "%02lx%02lx%02lx", std::lround(c.r * 255), std::lround(c.g * 255),
                  std::lround(c.b * 255));
    return s;
}

}  // namespace

const unsigned char* glyphRows(char c) {
    if (c >= 'A' && c <= 'Z') return kGlyphs[static_cast<size_t>(c - 'A')].data();
    if (c >= '0' && c <= '9') return kGlyphs[static_cast<size_t>(26 + c - '0')].data();
    return kBlank.data();
}

void addSign(platform::Mesh& m, const std::string& text, Vec3 centre, float width, float height,
             const SignStyle& style) {
    m.addBox(centre - Vec3(0, 0, 0.06f), {width, height, 0.12f}, style.board);
    const int n = std::max<int>(1, static_cast<int>(text.size()));
    const int cellsAcross = style.vertical ? kGlyphW : n * (kGlyphW + kGap) - kGap;
    const int cellsDown = style.vertical ? n * (kGlyphH + kGap) - kGap : kGlyphH;
    // 32 texels across the board's short side, the long side in proportion (a whole number of paddings):
    // small, as the atlas is shared with the whole city.
    constexpr int kShort = 32, kLong = 256, kStep = render::TextureAtlas::kPadding;
    auto along = [&](float ratio) {
        return std::clamp(int(std::lround(kShort * ratio / kStep)) * kStep, kStep, kLong);
    };
    const int w = style.vertical ? kShort : along(width / height);
    const int h = style.vertical ? along(height / width) : kShort;
    const std::string name = "sign " + text + " " + hex(style.board) + hex(style.letters) + " " +
                             std::to_string(w) + "x" + std::to_string(h) + (style.vertical ? " v" : "");
    platform::UvRect uv = render::TextureAtlas::current().add(
        name, w, h,
        [text, style, cellsAcross, cellsDown](render::Image& img) {
            paintSign(img, text, style, cellsAcross, cellsDown);
        },
        render::TextureAtlas::Edges::Clamp);
    // Seen from +Z the viewer's right is -X: the tile's left edge goes to the +X end.
    std::swap(uv.min.x, uv.max.x);
    const float x0 = centre.x - width * 0.5f, x1 = centre.x + width * 0.5f;
    const float y0 = centre.y - height * 0.5f, y1 = centre.y + height * 0.5f, z = centre.z + 0.01f;
    const Vec3 corners[4] = {
        {x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};  // counter-clockwise from +Z
    const platform::Color white = platform::Color::rgb(1, 1, 1);
    m.addQuad(corners, {white, white, white, white}, uv);
}

}  // namespace scenes::models
