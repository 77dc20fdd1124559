/*
 * Paints the city's surfaces texel by texel and registers them as named atlas tiles with their
 * size in metres. cityTextures hands the atlas one paint function per tile; these take nothing but
 * the image, so they can run later without any state from the call. Most painters lay a base coat,
 * draw details over it with the shared helpers and finish with grain, and since later rectangles
 * cover earlier ones, the order of calls is part of the picture. Random variation comes from fixed
 * seeds, so a tile looks the same on each run.
 */
#include "scenes/city/CityTextures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scenes::city {

using namespace platform;
using render::Image;
using render::TextureAtlas;

namespace {

// About 21.33 texels per metre, so a 64-texel storey of an upper tile stands 3 m high.
constexpr float kPxPerMetre = 128.f / 6.f;  // facades: one 128-texel tile is 6 m across

// Fine grain over the whole picture: each texel's colour times 1 +- amount, plus a slower mottle that tiles
// (periodic over the picture's width).
void grain(Image& img, float amount, float mottle, int seed) {
    // The mottle has 32-texel cells, so a 128-wide picture wraps after 4 of them and its left and
    // right edges meet. The minimum of 1 keeps the period from being zero on pictures narrower
    // than 32.
    const int period = std::max(1, img.width / 32);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Centring each value on zero keeps the average brightness: an amount of 0.03 alone
            // scales a texel by 0.97 to 1.03. The second seed keeps the mottle from following the
            // grain.
            float k = 1 + (Image::hash(x, y, seed) - 0.5f) * 2 * amount +
                      (Image::noise(float(x), float(y), 32, period, seed + 1) - 0.5f) * 2 * mottle;
            img.darken(x, y, 1, 1, k);
        }
}

// Rows of `c` times `top` at y, falling by `drop` every `span` rows: glass lit by the sky from above.
void shadeDown(Image& img, int x, int y, int w, int h, const Color& c, float top, float drop, float span) {
    // With top 1.35, drop 0.55 and span 29, row 0 is scaled by 1.35 and row 29 by 0.80. Factors
    // above 1 can push a channel out of range, hence the clamp.
    for (int j = 0; j < h; ++j) img.rect(x, y + j, w, 1, c.scaled(top - drop * (float(j) / span)).clamped());
}

// A window: frame, glass lighter towards the top (the sky in it), a sill below.
void window(Image& img, int x, int y, int w, int h, const Color& frame, const Color& glass) {
    // The frame is laid as a full slab one texel larger on each side, and the glass then covers
    // all but its border.
    img.rect(x - 1, y - 1, w + 2, h + 2, frame);
    // A span of h - 1 makes the last row reach the full drop; the minimum of 1 avoids dividing by
    // zero for a one-row window.
    shadeDown(img, x, y, w, h, glass, 1.35f, 0.55f, float(std::max(1, h - 1)));
    // Mullion and transom.
    img.rect(x + w / 2, y, 1, h, frame);
    img.rect(x, y + h / 3, w, 1, frame);
    // The sill starts just below the frame and sticks out one texel past it on both sides, so a
    // window needs two texels free left and right and three below its glass.
    img.rect(x - 2, y + h + 1, w + 4, 2, frame.scaled(0.8f).clamped());
}

// Each brick fills 7 x 3 texels of an 8 x 4 cell, and the mortar laid first shows through as the
// one-texel joints.
void bricks(Image& img, const Color& brick, const Color& mortar, int seed) {
    img.fill(mortar);
    for (int row = 0; row * 4 < img.height; ++row)
        for (int col = -1; col * 8 < img.width; ++col) {
            // Odd rows shift by half a brick. Column -1 then starts at x = -4 and fills the gap at
            // the left edge.
            int x = col * 8 + (row % 2) * 4;
            float k = 0.88f + 0.24f * Image::hash(col, row, seed);
            img.rect(x, row * 4, 7, 3, brick.scaled(k).clamped());
        }
}

// Two storeys of windows, `perBay` windows in each 64-texel bay.
void windowRows(Image& img, int perBay, int w, int h, int top, const Color& frame, const Color& glass) {
    // With two windows per bay, each gets 32 texels; a 14-wide window is inset by 9, giving x = 9,
    // 41, 73 and 105. The layout assumes a picture 128 texels wide.
    const int storey = img.height / 2, bay = 64 / perBay;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 2 * perBay; ++i)
            window(img, i * bay + (bay - w) / 2, s * storey + top, w, h, frame, glass);
}

// A door of w x h from the bottom edge at x.
void door(Image& img, int x, int w, int h, const Color& frame, const Color& leaf) {
    // Measured up from the bottom edge, so the door meets the ground whatever the picture's
    // height.
    const int y = img.height - h;
    img.rect(x - 2, y - 2, w + 4, h + 2, frame);
    img.rect(x, y, w, h, leaf);
    img.rect(x + w / 2, y, 1, h, leaf.scaled(0.6f).clamped());
    img.rect(x + w - 4, y + h / 2, 2, 2, Color::rgb(0.85f, 0.8f, 0.5f));  // handle
}

// A shop front: a sign band, an awning in two colours, a display window and a glass door.
void shopFront(Image& img, const Color& band, const Color& awning, const Color& glass) {
    const int h = img.height;
    img.rect(0, h - 62, 128, 10, band);
    // Stripes 8 texels wide at a step of 16 leave the wall colour between them as the awning's
    // second colour.
    for (int x = 0; x < 128; x += 16) img.rect(x, h - 52, 8, 8, awning);
    img.rect(0, h - 52, 128, 1, awning.scaled(0.7f).clamped());
    window(img, 6, h - 40, 74, 34, Color::rgb(0.2f, 0.2f, 0.22f), glass);
    door(img, 92, 22, 38, Color::rgb(0.2f, 0.2f, 0.22f), glass.scaled(1.1f).clamped());
    // Painted last so that it runs across the foot of the door and the lower row of the window
    // sill.
    img.rect(0, h - 4, 128, 4, Color::rgb(0.35f, 0.34f, 0.33f));  // plinth
}

const Color kGlass = Color::rgb(0.30f, 0.40f, 0.50f);
const Color kWhiteFrame = Color::rgb(0.92f, 0.92f, 0.90f);

void paintBrickUpper(Image& img) {
    bricks(img, Color::rgb(0.62f, 0.30f, 0.22f), Color::rgb(0.72f, 0.68f, 0.62f), 11);
    // The bricks cover the whole picture, so they must come before the windows; the grain comes
    // last to weather both alike.
    windowRows(img, 2, 14, 30, 14, kWhiteFrame, kGlass);
    grain(img, 0.03f, 0.05f, 12);
}
void paintBrickGround(Image& img) {
    bricks(img, Color::rgb(0.62f, 0.30f, 0.22f), Color::rgb(0.72f, 0.68f, 0.62f), 13);
    window(img, 10, 22, 24, 34, kWhiteFrame, kGlass);
    door(img, 52, 24, 56, kWhiteFrame, Color::rgb(0.22f, 0.30f, 0.42f));
    window(img, 94, 22, 24, 34, kWhiteFrame, kGlass);
    img.rect(0, img.height - 4, 128, 4, Color::rgb(0.4f, 0.36f, 0.33f));
    grain(img, 0.03f, 0.04f, 14);
}
void paintRenderUpper(Image& img) {
    img.fill(Color::rgb(0.93f, 0.91f, 0.86f));
    const Color shutter = Color::rgb(0.35f, 0.45f, 0.38f);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 4; ++i) {
            int x = i * 32 + 9, y = s * 64 + 18;
            // The shutters take x - 6 to x - 2 and x + 15 to x + 19, right up against the window's
            // frame at x - 1 and x + 14.
            img.rect(x - 6, y, 5, 30, shutter);
            img.rect(x + 15, y, 5, 30, shutter);
            window(img, x, y, 14, 30, Color::rgb(0.85f, 0.84f, 0.8f), kGlass);
        }
    for (int s = 0; s < 2; ++s) img.rect(0, s * 64 + 60, 128, 2, Color::rgb(0.8f, 0.78f, 0.73f));  // cornice
    grain(img, 0.02f, 0.05f, 21);
}
void paintRenderGround(Image& img) {
    img.fill(Color::rgb(0.93f, 0.91f, 0.86f));
    shopFront(img, Color::rgb(0.20f, 0.28f, 0.45f), Color::rgb(0.80f, 0.20f, 0.18f), kGlass);
    grain(img, 0.02f, 0.04f, 22);
}
void paintGlassUpper(Image& img) {
    const Color panel = Color::rgb(0.36f, 0.48f, 0.60f);
    img.fill(Color::rgb(0.55f, 0.58f, 0.62f));  // mullions
    for (int s = 0; s < 2; ++s) {
        // Panes 14 texels wide in 16-texel columns leave the base coat visible as two-texel
        // mullions.
        for (int i = 0; i < 8; ++i) shadeDown(img, i * 16 + 1, s * 64 + 2, 14, 50, panel, 1.25f, 0.45f, 50);
        img.rect(0, s * 64 + 53, 128, 10, Color::rgb(0.42f, 0.45f, 0.50f));  // spandrel
    }
    grain(img, 0.01f, 0.06f, 31);
}
void paintGlassGround(Image& img) {
    img.fill(Color::rgb(0.50f, 0.53f, 0.57f));
    const int h = img.height;
    img.rect(0, h - 70, 128, 6, Color::rgb(0.30f, 0.32f, 0.36f));
    for (int i = 0; i < 8; ++i) {
        // Columns 3 and 4 span x = 48 to 79, which is where the door goes.
        if (i == 3 || i == 4) continue;
        window(img, i * 16 + 1, h - 62, 14, 58, Color::rgb(0.55f, 0.58f, 0.62f), kGlass);
    }
    door(img, 49, 30, 50, Color::rgb(0.55f, 0.58f, 0.62f), kGlass.scaled(1.2f).clamped());
    // Drawn after the windows and the door because it overlaps the tops of both.
    img.rect(40, h - 62, 48, 8, Color::rgb(0.15f, 0.17f, 0.2f));  // canopy
    grain(img, 0.01f, 0.03f, 32);
}
void paintConcreteUpper(Image& img) {
    img.fill(Color::rgb(0.80f, 0.80f, 0.78f));
    for (int s = 0; s < 2; ++s) {
        int y = s * 64 + 20;
        img.rect(0, y - 1, 128, 26, Color::rgb(0.25f, 0.27f, 0.3f));
        shadeDown(img, 0, y, 128, 24, kGlass, 1.3f, 0.5f, 24);
        // A post every 21 texels is close to one per metre. The last, at 126, touches the first
        // post of the next tile.
        for (int x = 0; x < 128; x += 21) img.rect(x, y, 2, 24, Color::rgb(0.3f, 0.32f, 0.35f));
        img.rect(0, s * 64 + 63, 128, 1, Color::rgb(0.62f, 0.62f, 0.6f));  // panel joints
    }
    img.rect(63, 0, 1, 128, Color::rgb(0.66f, 0.66f, 0.64f));
    grain(img, 0.03f, 0.06f, 41);
}
void paintConcreteGround(Image& img) {
    img.fill(Color::rgb(0.80f, 0.80f, 0.78f));
    shopFront(img, Color::rgb(0.12f, 0.12f, 0.14f), Color::rgb(0.95f, 0.70f, 0.15f), kGlass);
    grain(img, 0.03f, 0.05f, 42);
}
void paintStoneUpper(Image& img) {
    img.fill(Color::rgb(0.86f, 0.80f, 0.68f));
    for (int y = 0; y < 128; y += 16) img.rect(0, y, 128, 1, Color::rgb(0.74f, 0.68f, 0.57f));
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 4; ++i) {
            int x = i * 32 + 9, y = s * 64 + 12;
            // The lintel ends at y - 2, directly above the window's frame, which begins at y - 1.
            img.rect(x - 3, y - 5, 20, 4, Color::rgb(0.76f, 0.70f, 0.58f));  // lintel
            window(img, x, y, 14, 36, Color::rgb(0.95f, 0.93f, 0.88f), kGlass);
        }
    grain(img, 0.025f, 0.06f, 51);
}
void paintStoneGround(Image& img) {
    img.fill(Color::rgb(0.80f, 0.74f, 0.62f));
    for (int y = 0; y < img.height; y += 10) img.rect(0, y, 128, 1, Color::rgb(0.68f, 0.62f, 0.52f));
    // Arched windows either side of a tall door.
    for (int x : {8, 96}) {
        window(img, x, 20, 24, 40, Color::rgb(0.95f, 0.93f, 0.88f), kGlass);
        img.rect(x - 2, 14, 28, 5, Color::rgb(0.70f, 0.64f, 0.54f));
    }
    door(img, 50, 28, 62, Color::rgb(0.70f, 0.64f, 0.54f), Color::rgb(0.35f, 0.22f, 0.14f));
    grain(img, 0.025f, 0.05f, 52);
}

void paintAsphalt(Image& img) {
    img.fill(Color::rgb(0.19f, 0.19f, 0.20f));
    grain(img, 0.10f, 0.10f, 61);
    // Light aggregate.
    for (int i = 0; i < 220; ++i) {
        // Different second arguments give unrelated x and y values, so the specks scatter instead
        // of lining up on a diagonal.
        int x = int(Image::hash(i, 1, 62) * 128), y = int(Image::hash(i, 2, 62) * 128);
        img.rect(x, y, 1, 1, Color::rgb(0.42f, 0.42f, 0.41f, 0.7f));
    }
}
void paintPavement(Image& img) {
    img.fill(Color::rgb(0.46f, 0.45f, 0.43f));  // joints
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            float k = 0.92f + 0.14f * Image::hash(i, j, 71);
            // Four slabs across a 4 m tile make each one 1 m wide. The fill of 31 texels out of 32
            // leaves a joint on the left and top edges, which repetition turns into a full grid.
            img.rect(i * 32 + 1, j * 32 + 1, 31, 31, Color::rgb(0.64f, 0.63f, 0.60f).scaled(k).clamped());
        }
    grain(img, 0.05f, 0.04f, 72);
}
void paintKerb(Image& img) {
    img.fill(Color::rgb(0.74f, 0.73f, 0.71f));
    grain(img, 0.08f, 0.03f, 81);
    // One joint at the left edge is enough: the tile is laid 1 m long, so repeating it puts a
    // joint at every metre.
    img.rect(0, 0, 1, img.height, Color::rgb(0.45f, 0.45f, 0.44f));  // joint between stones
    img.rect(0, 0, img.width, 2, Color::rgb(0.82f, 0.81f, 0.79f));   // worn top edge
}
void paintGrass(Image& img) {
    img.fill(Color::rgb(0.34f, 0.56f, 0.26f));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Cells of 16 texels with a period of 8 repeat after 128, the tile's width, so the
            // broad patches join up. The per-texel hash adds the fine blades on top.
            float n = Image::noise(float(x), float(y), 16, 8, 91);
            float h = Image::hash(x, y, 92);
            Color c = Color::rgb(0.30f + 0.10f * n, 0.50f + 0.12f * n + 0.08f * h, 0.22f + 0.06f * h);
            img.rect(x, y, 1, 1, c);
        }
}
void paintPaint(Image& img) {
    img.fill(Color::rgb(1, 1, 1));
    grain(img, 0.06f, 0.08f, 101);
}
void paintGravelRoof(Image& img) {
    img.fill(Color::rgb(0.62f, 0.60f, 0.56f));
    grain(img, 0.16f, 0.06f, 111);
}
void paintMembraneRoof(Image& img) {
    img.fill(Color::rgb(0.36f, 0.37f, 0.39f));
    // Roof tiles cover 8 m in 128 texels, or 16 per metre, so these seams lie 2 m apart.
    for (int x = 0; x < 128; x += 32) img.rect(x, 0, 2, 128, Color::rgb(0.28f, 0.29f, 0.31f));
    img.rect(80, 70, 18, 18, Color::rgb(0.55f, 0.56f, 0.58f));  // a vent
    img.rect(82, 72, 14, 14, Color::rgb(0.42f, 0.43f, 0.45f));
    grain(img, 0.04f, 0.06f, 112);
}
void paintTarRoof(Image& img) {
    img.fill(Color::rgb(0.30f, 0.29f, 0.28f));
    grain(img, 0.06f, 0.12f, 113);
    // Drawn after the grain so that the frame and its glass stay smooth against the speckled tar.
    img.rect(20, 30, 34, 26, Color::rgb(0.50f, 0.50f, 0.50f));  // a skylight frame
    img.rect(23, 33, 28, 20, Color::rgb(0.42f, 0.52f, 0.62f));
}

}  // namespace

CityTextures cityTextures(TextureAtlas& atlas) {
    CityTextures t;
    // The name is copied into a new string before the call, so callers may pass the c_str() of a
    // temporary.
    auto add = [&](const char* name, int w, int h, void (*paint)(Image&)) {
        return atlas.add(std::string("city.") + name, w, h, paint);
    };
    t.asphalt = add("asphalt", 128, 128, paintAsphalt);
    t.asphaltSize = {8, 8};
    t.pavement = add("pavement", 128, 128, paintPavement);
    t.pavementSize = {4, 4};
    t.kerb = add("kerb", 64, 16, paintKerb);
    t.kerbSize = {1, 0.25f};
    t.grass = add("grass", 128, 128, paintGrass);
    t.grassSize = {6, 6};
    t.paint = add("paint", 32, 32, paintPaint);
    t.roofs = {add("roof.gravel", 128, 128, paintGravelRoof),
               add("roof.membrane", 128, 128, paintMembraneRoof), add("roof.tar", 128, 128, paintTarRoof)};
    t.roofSize = {8, 8};
    struct Style {
        const char* name;
        void (*upper)(Image&);
        void (*ground)(Image&);
        float tint;
    };
    // The order sets each style's index in t.facades. An entry missing here would leave null paint
    // functions, so the list must grow together with kFacadeStyles.
    const Style styles[CityTextures::kFacadeStyles] = {
        {"brick", paintBrickUpper, paintBrickGround, 0.35f},
        {"render", paintRenderUpper, paintRenderGround, 1.f},
        {"glass", paintGlassUpper, paintGlassGround, 0.3f},
        {"concrete", paintConcreteUpper, paintConcreteGround, 1.f},
        {"stone", paintStoneUpper, paintStoneGround, 0.5f},
    };
    // 80 texels at 21.33 per metre make 3.75 m, the same as kGroundFloor; change the two together,
    // along with the painters that place details by row.
    const int groundPx = 80;
    for (int i = 0; i < CityTextures::kFacadeStyles; ++i) {
        const Style& s = styles[i];
        FacadeStyle& f = t.facades[size_t(i)];
        f.upper = add((std::string("facade.") + s.name + ".upper").c_str(), 128, 128, s.upper);
        f.ground = add((std::string("facade.") + s.name + ".ground").c_str(), 128, groundPx, s.ground);
        // The upper tile is square: 128 texels come to 6 m each way, two storeys of 3 m.
        f.upperSize = {6, 128 / kPxPerMetre};
        f.groundSize = {6, float(groundPx) / kPxPerMetre};
        f.tint = s.tint;
    }
    return t;
}

}  // namespace scenes::city
