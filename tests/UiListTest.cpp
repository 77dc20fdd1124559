// The UI as a backend gets it, without a display: each real screen, with a downloaded picture and partly
// filled elements added, is one batch and one draw call; the atlas's texels reach the backend before the
// quads that sample them, also when it runs full mid-frame and starts over; big pictures are shrunk into it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/NullBackend.h"
#include "platform/render/Painter.h"
#include "platform/render/UiAtlas.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/FrontEndHarness.h"

namespace {

using namespace platform;
using render::UiList;
using Rgba = std::array<std::uint8_t, 4>;

std::shared_ptr<ui::Pixels> solid(int w, int h, Rgba c) {
    auto p = std::make_shared<ui::Pixels>();
    p->width = w;
    p->height = h;
    for (int i = 0; i < w * h; ++i) p->rgba.insert(p->rgba.end(), c.begin(), c.end());
    return p;
}

// The texel at `uv` as the backend's atlas holds it when batch `batch` is drawn: the latest upload covering
// it among that batch's and the earlier ones'. Empty if none does.
std::optional<Rgba> texelAt(const UiList& list, size_t batch, Vec2 uv) {
    int x = int(uv.x * float(list.atlasSize)), y = int(uv.y * float(list.atlasSize));
    std::optional<Rgba> found;
    for (size_t b = 0; b <= batch && b < list.batches.size(); ++b)
        for (const render::AtlasUpload& u : list.batches[b].uploads)
            if (x >= u.x && x < u.x + u.width && y >= u.y && y < u.y + u.height) {
                const std::uint8_t* t = &u.rgba[(size_t(y - u.y) * u.width + (x - u.x)) * 4];
                found = Rgba{t[0], t[1], t[2], t[3]};
            }
    return found;
}

// Adds what breaks a texture-per-picture, scissor-per-clip batcher: a downloaded picture half shown, a
// built-in icon and a plain panel each partly filled.
void addPicturesAndFills(Engine& engine, const std::shared_ptr<ui::Pixels>& pixels) {
    Scene& s = *engine.activeScene();
    GameObject* canvas = s.createObject("TestCanvas");
    canvas->addComponent<ui::Canvas>()->sortOrder = 50;
    canvas->addComponent<ui::RectTransform>()->fill();
    auto picture = std::make_shared<ui::Picture>();
    picture->pixels = pixels;
    const std::shared_ptr<const ui::Picture> shown[3] = {picture, ui::Picture::named("lock"), nullptr};
    for (int i = 0; i < 3; ++i) {
        GameObject* o = s.createObject("Filled" + std::to_string(i), canvas);
        o->addComponent<ui::RectTransform>()->place({0, 0}, {40 + 260 * i, 40}, {200, 200});
        auto* img = o->addComponent<ui::Image>();
        img->picture = shown[i];
        img->fillAmount = 0.5f;
    }
}

}  // namespace

TEST(UiList, EveryScreenIsOneDrawCallWithItsPicturesAndFills) {
    frontendtest::TempDir dir;
    frontendtest::Game g(dir.path, 0);
    render::UiRenderer ui;
    ASSERT_TRUE(ui.init()) << "the UI font is missing";
    render::NullBackend backend;
    auto pixels = solid(300, 150, {200, 40, 40, 255});
    auto drawn = [&](const std::string& screen) {
        SCOPED_TRACE(screen);
        addPicturesAndFills(g.engine, pixels);
        g.engine.runFrames(1);
        EXPECT_EQ(backend.drawUi(ui.draw(1920, 1080)), 1);
        EXPECT_GT(backend.uiStats().quads, 40);
        EXPECT_GT(backend.uiStats().uploads, 0) << "its glyphs and the picture go into the atlas";
        // Drawn again, everything is in the atlas already.
        EXPECT_EQ(backend.drawUi(ui.draw(1920, 1080)), 1);
        EXPECT_EQ(backend.uiStats().uploads, 0);
    };
    ASSERT_TRUE(g.active("PrivAccepted"));
    drawn("privacy panel");
    g.click("PrivAccepted");
    drawn("main menu");
    g.click("Play");
    ASSERT_EQ(g.scene(), scenes::kLevelSelection);
    drawn("level selection");
    g.click("Level1");
    ASSERT_TRUE(g.runUntilScene(scenes::kGameplay, 20));
    drawn("gameplay, briefing over the HUD");
}

TEST(UiAtlas, ItsTexelsComeBeforeTheQuadsThatSampleThemAlsoWhenItStartsOver) {
    render::UiAtlas atlas;
    render::Painter painter(atlas);
    // More 160-pixel pictures than one page holds, each its own colour: the page starts over mid-frame.
    const int n = 50;
    std::vector<std::shared_ptr<ui::Pixels>> pictures;
    for (int i = 0; i < n; ++i)
        pictures.push_back(solid(160, 160, {std::uint8_t(i * 5), std::uint8_t(255 - i * 5), 77, 255}));
    int generation = atlas.generation();
    painter.begin(1280, 720);
    for (int i = 0; i < n; ++i) painter.picture({{float(i), 0}, {20, 20}}, pictures[i], {0, 0}, {1, 1}, {});
    const UiList& list = painter.end();
    EXPECT_GT(atlas.generation(), generation);
    ASSERT_EQ(list.drawCalls(), 2);
    size_t batch = 0;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        size_t first = size_t(i) * 6;
        while (first >= list.batches[batch].first + list.batches[batch].count) ++batch;
        const render::UiVertex& a = list.vertices[first];
        const render::UiVertex& c = list.vertices[first + 2];
        auto texel = texelAt(list, batch, {(a.u + c.u) * 0.5f, (a.v + c.v) * 0.5f});
        ASSERT_TRUE(texel.has_value());
        const std::uint8_t* want = pictures[i]->rgba.data();
        EXPECT_EQ(*texel, (Rgba{want[0], want[1], want[2], want[3]}));
    }
}

TEST(UiAtlas, BigPicturesAreShrunkAndBadOnesShowTheWhiteBlock) {
    render::UiAtlas atlas;
    atlas.takeUploads();
    render::UiAtlas::Region r = atlas.picture(solid(1024, 512, {10, 20, 30, 255}));
    auto uploads = atlas.takeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_LE(uploads[0].width - 2, render::UiAtlas::kPictureSide);
    EXPECT_NEAR((r.uv1.x - r.uv0.x) / (r.uv1.y - r.uv0.y), 2.0, 0.05) << "the shape is kept";
    // Drawn again: no new upload.
    atlas.picture(solid(1024, 512, {10, 20, 30, 255}));
    EXPECT_EQ(atlas.takeUploads().size(), 1u) << "a new picture at the same size is a new entry";
    auto kept = solid(8, 8, {1, 2, 3, 255});
    atlas.picture(kept);
    atlas.takeUploads();
    atlas.picture(kept);
    EXPECT_TRUE(atlas.takeUploads().empty()) << "the same pixels again are not uploaded again";

    auto malformed = std::make_shared<ui::Pixels>();
    malformed->width = malformed->height = 64;  // and no pixels
    render::UiAtlas::Region blank = atlas.picture(malformed);
    EXPECT_EQ(blank.uv0, atlas.white());
    EXPECT_EQ(blank.uv1, atlas.white());
    EXPECT_TRUE(atlas.takeUploads().empty());
}
