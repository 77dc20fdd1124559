// The texture atlas: tiles placed apart and painted only when pixels are asked for, every mip level free of
// bleeding from one tile into the next, the plain white corner that untextured meshes sample, the backends'
// upload bookkeeping, and textured quads laid as one quad that counts the repeats of its tile.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/render/NullBackend.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextureAtlas.h"

namespace {

using namespace platform;
using render::Image;
using render::TextureAtlas;

TextureAtlas::Painter solid(Color c) {
    return [c](Image& img) { img.fill(c); };
}

// Every texel of the cell (tile plus padding) of `uv` at `level`, as seen by `check`.
template <class F>
void eachCellTexel(const Image& level, const UvRect& uv, int shift, F check) {
    const int p = TextureAtlas::kPadding >> shift;
    const int x0 = int(uv.min.x * float(level.width)), y0 = int(uv.min.y * float(level.height));
    const int x1 = int(uv.max.x * float(level.width)), y1 = int(uv.max.y * float(level.height));
    for (int y = y0 - p; y < y1 + p; ++y)
        for (int x = x0 - p; x < x1 + p; ++x) check(x, y, x - x0, y - y0, x1 - x0, y1 - y0);
}

TEST(TextureAtlasTest, TilesKeepTheirOwnTexelsAtEveryLevelPaddedByTheirEdges) {
    TextureAtlas atlas;
    // Neighbours of very different colours, a tile laid once (clamped) between repeated ones, and a tile
    // whose columns differ so that its repeat across the padding can be seen.
    UvRect red = atlas.add("red", 64, 64, solid(Color::rgb(1, 0, 0)));
    UvRect sign = atlas.add(
        "sign", 128, 32,
        [](Image& img) {
            img.fill(Color::rgb(0, 0, 1));
            img.rect(0, 0, 16, 32, Color::rgb(1, 1, 0));  // a yellow left border
        },
        TextureAtlas::Edges::Clamp);
    UvRect stripes = atlas.add("stripes", 32, 32, [](Image& img) {
        img.fill(Color::rgb(0, 1, 0));
        img.rect(16, 0, 16, 32, Color::rgb(0, 0, 0));  // right half black
    });
    const auto& levels = atlas.levels();
    ASSERT_EQ(levels.size(), size_t(TextureAtlas::kLevels));
    for (int l = 0; l < TextureAtlas::kLevels; ++l) {
        const Image& img = levels[size_t(l)];
        ASSERT_EQ(img.width, TextureAtlas::kSize >> l);
        SCOPED_TRACE("level " + std::to_string(l));
        eachCellTexel(img, red, l, [&](int x, int y, int, int, int, int) {
            const std::uint8_t* t = img.at(x, y);
            ASSERT_EQ(t[0], 255);
            ASSERT_EQ(t[1] + t[2], 0) << x << "," << y;
        });
        // Clamped: the yellow border continues into the left padding, the blue into the right.
        eachCellTexel(img, sign, l, [&](int x, int y, int dx, int, int w, int) {
            const std::uint8_t* t = img.at(x, y);
            if (dx < 0) {
                ASSERT_TRUE(t[0] == 255 && t[1] == 255 && t[2] == 0) << x << "," << y;
            }
            if (dx >= w) {
                ASSERT_TRUE(t[0] == 0 && t[1] == 0 && t[2] == 255) << x << "," << y;
            }
            ASSERT_EQ(t[3], 255);
        });
        // Repeated: the padding on the left is the black right half wrapped round, on the right the green.
        eachCellTexel(img, stripes, l, [&](int x, int y, int dx, int, int w, int) {
            const std::uint8_t* t = img.at(x, y);
            if (dx < 0) {
                ASSERT_EQ(t[1], 0) << x << "," << y;
            }
            if (dx >= w) {
                ASSERT_EQ(t[1], 255) << x << "," << y;
            }
            ASSERT_EQ(t[0] + t[2], 0);
        });
        // The plain corner that untextured meshes sample is white at every level.
        const std::uint8_t* corner = img.at(0, 0);
        EXPECT_TRUE(corner[0] == 255 && corner[1] == 255 && corner[2] == 255 && corner[3] == 255);
    }
    // Cells do not overlap.
    auto cell = [](const UvRect& r) {
        const float p = float(TextureAtlas::kPadding) / float(TextureAtlas::kSize);
        return UvRect{r.min - Vec2(p), r.max + Vec2(p)};
    };
    std::vector<UvRect> all = {atlas.tile(TextureAtlas::kPlain), red, sign, stripes};
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            UvRect a = cell(all[i]), b = cell(all[j]);
            bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
}

TEST(TextureAtlasTest, PaintsOnlyWhenPixelsAreAskedForAndAgainOnlyAfterAChange) {
    TextureAtlas atlas;
    int calls = 0;
    auto counted = [&calls](Image& img) {
        ++calls;
        img.fill(Color::rgb(0.5f, 0.5f, 0.5f));
    };
    UvRect grey = atlas.add("grey", 32, 32, counted);
    const int version = atlas.version();
    EXPECT_EQ(atlas.add("grey", 64, 64, counted).min, grey.min) << "a name added again is the same tile";
    EXPECT_EQ(atlas.version(), version);
    EXPECT_EQ(calls, 0);
    atlas.levels();
    atlas.levels();
    EXPECT_EQ(calls, 1);
    atlas.add("more", 16, 16, counted);
    EXPECT_NE(atlas.version(), version);
    atlas.levels();
    EXPECT_EQ(calls, 3) << "both tiles painted into the new atlas";
    atlas.releasePixels();
    const Image& base = atlas.levels()[0];
    EXPECT_EQ(calls, 5) << "painted again after the pixels were freed";
    EXPECT_EQ(base.at(int(grey.min.x * TextureAtlas::kSize), int(grey.min.y * TextureAtlas::kSize))[0], 128);
    EXPECT_EQ(atlas.tile("missing").min, atlas.tile(TextureAtlas::kPlain).min);
}

TEST(TextureAtlasTest, AFullAtlasSaysSoAndHandsBackThePlainTile) {
    TextureAtlas atlas;
    log::Capture logs;
    int added = 0;
    UvRect last;
    for (; added < 64; ++added) {
        last = atlas.add("big" + std::to_string(added), 480, 480, solid(Color::rgb(0, 0, 1)));
        if (last.min == atlas.tile(TextureAtlas::kPlain).min) break;
    }
    EXPECT_EQ(added, 3) << "cells of 512: one beside the plain tile, two in the next row";
    EXPECT_EQ(logs.count("texture atlas full: tile big3 (480x480) not added"), 1);
    EXPECT_FALSE(atlas.has("big3"));
}

TEST(TextureAtlasTest, TheRendererHandsItsEnginesAtlasToTheBackendWhichUploadsEachVersionOnce) {
    Engine engine;
    engine.setBuildList({[](Scene& s) {
        s.createObject("MainCamera")->addComponent<Camera>();
        auto* r = s.createObject("Box")->addComponent<MeshRenderer>();
        r->mesh = Mesh::box({1, 1, 1});
        r->gameObject().transform().setPosition({0, 0, 5});
    }});
    engine.loadFirstScene(0);
    engine.runFrames(1);
    render::SceneRenderer renderer;
    render::DrawList list;
    render::NullBackend backend;
    std::vector<int> uploads;
    TextureAtlas& atlas = engine.state<TextureAtlas>();
    for (int frame = 0; frame < 4; ++frame) {
        if (frame == 2) atlas.add("late", 16, 16, solid(Color::rgb(1, 0, 0)));
        renderer.build(engine, 1, list);
        EXPECT_EQ(list.atlas, &atlas);
        backend.draw(list, 64, 64);
        uploads.push_back(backend.stats().atlasUploads);
    }
    EXPECT_EQ(uploads, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(atlas.paintings(), 0) << "the null backend never paints";
}

TEST(TextureAtlasTest, ATiledQuadIsOneQuadCountingRepeatsOfItsTile) {
    const UvRect uv{{0.25f, 0.5f}, {0.5f, 0.75f}};
    struct Case {
        float width, height;
        Vec2 tile;
        Vec2 farRepeats;  // the UVs at the far (top-right) corner, in repeats of the tile
    } cases[] = {
        {8, 6, {4, 3}, {2, -1}},           // whole repeats
        {10, 3, {4, 3}, {2.5f, 0}},        // half a repeat across at the end
        {4, 4.5f, {4, 3}, {1, -0.5f}},     // half a repeat up at the top
        {3, 1.5f, {4, 3}, {0.75f, 0.5f}},  // less than one repeat
    };
    for (const Case& c : cases) {
        Mesh m;
        m.addBox({0, 0, 0}, {1, 1, 1}, Color{});  // untextured first: its UVs stay (0, 0) in the whole atlas
        const Color foot = Color::rgb(0.5f, 0.5f, 0.5f), top = Color::rgb(1, 1, 1);
        m.addTiledQuad({0, 0, 0}, {c.width, 0, 0}, {0, c.height, 0}, c.tile, uv, foot, top);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ASSERT_EQ(m.positions.size(), 28u);
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        ASSERT_EQ(m.tiles.size(), m.positions.size());
        EXPECT_EQ(m.uvs[0], Vec2(0));
        EXPECT_EQ(m.tiles[0], UvRect::wholeAtlas());
        // The bottom-left corner starts a repeat at the tile's bottom-left; the far corner is the
        // rectangle's.
        EXPECT_NEAR(m.uvs[24].x, 0.f, 1e-6f);
        EXPECT_NEAR(m.uvs[24].y, 1.f, 1e-6f);
        const size_t far = 26;
        EXPECT_NEAR(m.positions[far].x, c.width, 1e-4f);
        EXPECT_NEAR(m.positions[far].y, c.height, 1e-4f);
        EXPECT_NEAR(m.uvs[far].x, c.farRepeats.x, 1e-5f);
        EXPECT_NEAR(m.uvs[far].y, c.farRepeats.y, 1e-5f);
        for (size_t i = 24; i < 28; ++i)
            EXPECT_EQ(m.tiles[i], uv) << "every corner names the tile it repeats";
        // The foot shaded, the top full, and the front facing the viewer in front of the wall (+z).
        EXPECT_NEAR(m.colors[24].x, 0.5f, 1e-4f);
        EXPECT_NEAR(m.colors[far].x, 1.f, 1e-4f);
        EXPECT_NEAR(m.normals[24].z, 1.f, 1e-4f);
    }
}

TEST(TextureAtlasTest, AShadedFootIsCutWhereTheShadingEndsWithoutMovingTheTile) {
    const UvRect uv{{0, 0}, {1, 1}};
    Mesh m;
    m.addTiledQuad({0, 0, 0}, {4, 0, 0}, {0, 3.75f, 0}, {4, 3.75f}, uv, Color::rgb(0.5f, 0.5f, 0.5f),
                   Color::rgb(1, 1, 1), 1.2f);
    ASSERT_EQ(m.positions.size(), 8u) << "two quads: the shaded foot and the rest";
    EXPECT_NEAR(m.colors[0].x, 0.5f, 1e-4f);
    EXPECT_NEAR(m.positions[2].y, 1.2f, 1e-4f);
    EXPECT_NEAR(m.colors[2].x, 1.f, 1e-4f) << "full colour from the cut up";
    EXPECT_NEAR(m.uvs[2].y, 1 - 1.2f / 3.75f, 1e-4f) << "the tile runs on across the cut";
    EXPECT_NEAR(m.uvs[4].y, m.uvs[2].y, 1e-4f);
    EXPECT_NEAR(m.uvs[6].y, 0.f, 1e-4f);
}

TEST(TextureAtlasTest, AppendKeepsEachVertexWithItsUv) {
    Mesh textured;
    const UvRect uv{{0.5f, 0.5f}, {0.75f, 0.75f}};
    textured.addTiledQuad({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1}, uv, Color{}, Color{});
    Mesh m;
    m.addBox({0, 0, 0}, {1, 1, 1}, Color{});
    m.append(textured);
    const size_t sphere = m.positions.size();
    m.addSphere({0, 0, 0}, 1, Color{});
    const size_t second = m.positions.size();
    m.append(textured);
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    EXPECT_EQ(m.uvs[0], Vec2(0));
    EXPECT_EQ(m.uvs[24], textured.uvs[0]);
    EXPECT_EQ(m.uvs[sphere], Vec2(0));
    EXPECT_EQ(m.uvs[second], textured.uvs[0]);
    EXPECT_EQ(m.uvs[second + 2], Vec2(1, 0)) << "one repeat across and up";
    // The tiles the repeats wrap in travel with their vertices; the rest keep the whole atlas.
    ASSERT_EQ(m.tiles.size(), m.positions.size());
    EXPECT_EQ(m.tiles[0], UvRect::wholeAtlas());
    EXPECT_EQ(m.tiles[24], uv);
    EXPECT_EQ(m.tiles[sphere], UvRect::wholeAtlas());
    EXPECT_EQ(m.tiles[second + 3], uv);
}

}  // namespace
