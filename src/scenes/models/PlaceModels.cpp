/*
 * Builds one building per place kind as a lit body mesh and an unlit signs mesh, along with its
 * solid boxes, height, main sign position and wall point. placeModel makes the empty meshes, wraps
 * them in a Builder and passes that to the kind's function, which sizes a block from the lot and
 * hangs details on it. The Builder's boxes, glowing parts, roofs and main signs also raise the
 * shared height; flat faces, discs and shapes put straight into a mesh do not. placeLook supplies
 * the wall and sign colours and the text.
 */
#include "scenes/models/PlaceModels.h"

#include <algorithm>
#include <cmath>

#include "platform/Mesh.h"
#include "platform/render/TextureAtlas.h"
#include "scenes/city/City.h"
#include "scenes/city/CityLayout.h"
#include "scenes/city/CityTextures.h"
#include "scenes/models/Sign.h"

namespace scenes::models {

using city::Place;
using platform::Color;
using platform::Mat4;
using platform::Mesh;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr Color kGlass = Color::rgb(0.25f, 0.32f, 0.40f);
constexpr Color kFrame = Color::rgb(0.92f, 0.92f, 0.90f);
constexpr Color kDoor = Color::rgb(0.36f, 0.22f, 0.14f);
constexpr Color kGold = Color::rgb(0.95f, 0.78f, 0.25f);
constexpr Color kDark = Color::rgb(0.16f, 0.16f, 0.18f);
constexpr Color kHedge = Color::rgb(0.20f, 0.45f, 0.20f);

// Adds parts in the lot's frame and keeps the model's solids, height and sign in step with them.
struct Builder {
    // These refer to the PlaceModel being filled and to the two meshes it owns, so that model has
    // to outlive the Builder.
    PlaceModel& out;
    Mesh& body;
    Mesh& signs;

    // The position is the box's centre, so its top is c.y + s.y / 2. Only boxes passed with solid
    // = true become obstacles in out.solids; trim keeps the default and adds geometry alone.
    void box(Vec3 c, Vec3 s, const Color& col, bool solid = false) {
        body.addBox(c, s, col);
        if (solid) out.solids.emplace_back(c, s);
        out.height = std::max(out.height, c.y + s.y * 0.5f);
    }
    // Like box, but into the unlit mesh, so lamps keep their full colour in shade; nothing added
    // here is solid.
    void glow(Vec3 c, Vec3 s, const Color& col) {
        signs.addBox(c, s, col);
        out.height = std::max(out.height, c.y + s.y * 0.5f);
    }
    // A flat face from `o` along `across` and `up`; it faces across x up.
    void face(Vec3 o, Vec3 across, Vec3 up, const Color& col) {
        body.addQuad(o, o + across, o + across + up, o + up, col);
    }
    // A quad with its last corner given twice: the second half collapses to nothing. Corners go
    // counter-clockwise as seen from the visible side, as in face.
    void triangle(Vec3 a, Vec3 b, Vec3 c, const Color& col) { body.addQuad(a, b, c, c, col); }
    // The place's main sign, facing the street.
    void sign(const PlaceLook& look, Vec3 centre, float w, float h, bool vertical = false) {
        addSign(signs, look.text, centre, w, h, {look.board, look.letters, vertical});
        out.signCentre = centre;
        out.height = std::max(out.height, centre.y + h * 0.5f);
    }
    // Windows a storey apart on the front and both sides of the block [x0, x1] x [y0, y1] x [z0, z1].
    void windows(Vec3 lo, Vec3 hi, float storey, float spacing, Vec2 size, const Color& glass, float sill) {
        // Panes float this far off the wall; in the wall's own plane the two surfaces would
        // flicker through each other.
        const float e = 0.03f;
        // Rows stop once a window's top would come within 0.4 of the block's top. With a 5.6 high
        // house, sill 0.8, window height 1.2 and storey 2.8, rows start at 0.8 and 3.6; a third at
        // 6.4 doesn't fit.
        for (float y = lo.y + sill; y + size.y <= hi.y - 0.4f; y += storey) {
            auto row = [&](float from, float to, auto place) {
                // Rounds the count down, then stretches the spacing to fill the wall evenly: 26
                // wide at spacing 2.4 gives 10 windows 2.6 apart, the first 1.3 from the corner. A
                // wall shorter than one spacing still gets one window.
                int n = std::max(1, int((to - from) / spacing));
                float step = (to - from) / float(n);
                for (int i = 0; i < n; ++i) place(from + step * (float(i) + 0.5f));
            };
            row(lo.x, hi.x, [&](float x) {
                face({x - size.x * 0.5f, y, hi.z + e}, {size.x, 0, 0}, {0, size.y, 0}, glass);
            });
            // The two sides run `across` in opposite directions, -z on the right and +z on the
            // left, so that both panes face outwards.
            row(lo.z, hi.z, [&](float z) {
                face({hi.x + e, y, z + size.x * 0.5f}, {0, 0, -size.x}, {0, size.y, 0}, glass);
                face({lo.x - e, y, z - size.x * 0.5f}, {0, 0, size.x}, {0, size.y, 0}, glass);
            });
        }
    }
    // A pitched roof over [x0, x1] x [z0, z1] from height `base`, its ridge along x, gables in `gableWall`.
    void roofAlongX(float x0, float x1, float z0, float z1, float base, float rise, const Color& roof,
                    const Color& gableWall) {
        // The eaves stick out by `ov` on all four sides while the gable triangles stay in the wall
        // planes, tucked under the slopes.
        const float ov = 0.4f, zm = (z0 + z1) * 0.5f, top = base + rise;
        // The slope's `up` edge leads from the eave at z1 + ov to the ridge at zm, hence zm - z1 -
        // ov. The back slope mirrors it with `across` reversed to keep facing up and out.
        face({x0 - ov, base, z1 + ov}, {x1 - x0 + 2 * ov, 0, 0}, {0, rise, zm - z1 - ov}, roof);
        face({x1 + ov, base, z0 - ov}, {x0 - x1 - 2 * ov, 0, 0}, {0, rise, zm - z0 + ov}, roof);
        triangle({x0, base, z0}, {x0, base, z1}, {x0, top, zm}, gableWall);
        triangle({x1, base, z1}, {x1, base, z0}, {x1, top, zm}, gableWall);
        out.height = std::max(out.height, top);
    }
    // The same with the ridge along z: a temple front's pediment.
    void roofAlongZ(float x0, float x1, float z0, float z1, float base, float rise, const Color& roof,
                    const Color& gableWall) {
        // Here only the sides overhang; the slopes end flush with both gables, so a gable can line
        // up with the wall or beam below it.
        const float ov = 0.3f, xm = (x0 + x1) * 0.5f, top = base + rise;
        face({x1 + ov, base, z1}, {0, 0, z0 - z1}, {xm - x1 - ov, rise, 0}, roof);
        face({x0 - ov, base, z0}, {0, 0, z1 - z0}, {xm - x0 + ov, rise, 0}, roof);
        triangle({x0, base, z1}, {x1, base, z1}, {xm, top, z1}, gableWall);
        triangle({x1, base, z0}, {x0, base, z0}, {xm, top, z0}, gableWall);
        out.height = std::max(out.height, top);
    }
    // A disc facing +Z (a clock, a cup's rim seen from the front).
    void disc(Vec3 centre, float radius, float thick, const Color& col) {
        // A cylinder grows upwards from its base, so it is built at the origin and then turned 90
        // degrees about x, which sends +Y to +Z. `centre` is therefore the middle of the back
        // face, and the front lies `thick` nearer the street.
        Mesh d;
        d.addCylinder({0, 0, 0}, radius, thick, col, 16);
        Mat4 m = glm::translate(Mat4(1), centre) * glm::rotate(Mat4(1), glm::radians(90.f), Vec3(1, 0, 0));
        body.append(d, m);
    }
    // A box tilted about x by `degrees` (+: its +Z end down), centred at `c`.
    void tilted(Vec3 c, Vec3 s, float degrees, const Color& col) {
        // Built around the origin first so that the rotation turns the box about its own centre,
        // then moved into place.
        Mesh b;
        b.addBox({0, 0, 0}, s, col);
        body.append(b,
                    glm::translate(Mat4(1), c) * glm::rotate(Mat4(1), glm::radians(degrees), Vec3(1, 0, 0)));
    }
};

void house(Builder& b, const PlaceLook& look, Vec2 lot) {
    // The caps keep a big lot from stretching the house; a small one shrinks it. The lot has to be
    // wider than 3 and deeper than 4. With the front at -3, a depth of lot.y - 4 leaves 1 free
    // behind.
    const float w = std::min(lot.x - 3, 11.f), d = std::min(lot.y - 4, 8.f), h = 5.6f, front = -3.f;
    const Vec3 lo(-w * 0.5f, 0, front - d), hi(w * 0.5f, h, front);
    b.box((lo + hi) * 0.5f, hi - lo, look.wall, true);
    b.box({0, 0.15f, front - d * 0.5f}, {w + 0.3f, 0.3f, d + 0.3f}, look.wall.scaled(0.7f));  // plinth
    b.roofAlongX(lo.x, hi.x, lo.z, hi.z, h, 2.8f, Color::rgb(0.62f, 0.22f, 0.16f), look.wall);
    // The chimney spans h + 1.3 to h + 3.5: its foot is buried in the slope and its top stands 0.7
    // above the ridge, which makes it the tallest part.
    b.box({w * 0.25f, h + 2.4f, front - d * 0.3f}, {0.7f, 2.2f, 0.7f}, Color::rgb(0.45f, 0.3f, 0.25f));
    // Door and porch roof, windows with white frames.
    b.face({-0.6f, 0, front + 0.03f}, {1.2f, 0, 0}, {0, 2.2f, 0}, kDoor);
    b.box({0, 2.55f, front + 0.6f}, {2.2f, 0.12f, 1.2f}, kFrame);
    // Two calls leave the strip from -1.2 to 1.2 free for the door. The white frames come first,
    // then smaller glass with the same storey and spacing so that panes and frames line up: 0.15
    // narrower on each edge, sill raised by 0.15, and on the front 0.01 further out.
    b.windows({lo.x + 0.3f, 0, lo.z}, {-1.2f, h, hi.z}, 2.8f, 2.2f, {1.1f, 1.2f}, kFrame, 0.8f);
    b.windows({1.2f, 0, lo.z}, {hi.x - 0.3f, h, hi.z}, 2.8f, 2.2f, {1.1f, 1.2f}, kFrame, 0.8f);
    b.windows({lo.x + 0.3f, 0, lo.z}, {-1.2f, h, hi.z + 0.01f}, 2.8f, 2.2f, {0.8f, 0.9f}, kGlass, 0.95f);
    b.windows({1.2f, 0, lo.z}, {hi.x - 0.3f, h, hi.z + 0.01f}, 2.8f, 2.2f, {0.8f, 0.9f}, kGlass, 0.95f);
    // A hedge along the front garden with a gap for the path, and the name board on a post by the gate.
    const float edge = -0.8f, half = lot.x * 0.5f - 0.5f;
    // Each half runs from 1.3 to `half`: on a lot 16 wide, half is 7.5, so the box is 6.2 long,
    // centred at 4.4. That leaves a gap of 2.6 around the path.
    b.box({-(half + 1.3f) * 0.5f, 0.45f, edge}, {half - 1.3f, 0.9f, 0.6f}, kHedge);
    b.box({(half + 1.3f) * 0.5f, 0.45f, edge}, {half - 1.3f, 0.9f, 0.6f}, kHedge);
    b.box({0, 0.04f, front * 0.5f}, {1.2f, 0.08f, -front}, Color::rgb(0.7f, 0.68f, 0.64f));
    b.box({2.6f, 0.8f, edge + 0.3f}, {0.12f, 1.6f, 0.12f}, kDark);
    b.sign(look, {2.6f, 1.95f, edge + 0.45f}, 2.2f, 0.8f);
    // Between the two window rows, which leave the wall free from 2.0 to 3.6.
    b.out.wallPoint = {-w * 0.25f, 2.4f, front + 0.01f};
}

void office(Builder& b, const PlaceLook& look, Vec2 lot) {
    const float w = std::min(lot.x - 2, 18.f), d = std::min(lot.y - 3, 16.f), h = 50.f, front = -2.5f;
    const Vec3 lo(-w * 0.5f, 0, front - d), hi(w * 0.5f, h, front);
    b.box((lo + hi) * 0.5f, hi - lo, look.wall, true);
    // Floor bands all round and mullions up the front and sides: a curtain wall.
    for (float y = 4.5f; y < h; y += 3.6f)
        b.box({0, y, front - d * 0.5f}, {w + 0.2f, 0.35f, d + 0.2f}, kFrame);
    // Mullions run from 4.4 to the roof, leaving the lobby clear, and stand out 0.12 against the
    // bands' 0.1, so they pass in front of them without sharing a plane.
    for (float x = lo.x + 1.8f; x < hi.x - 0.5f; x += 1.8f)
        b.box({x, h * 0.5f + 2.2f, front + 0.06f}, {0.14f, h - 4.4f, 0.12f}, kFrame.scaled(0.85f));
    for (float z = lo.z + 1.8f; z < hi.z - 0.5f; z += 1.8f)
        for (float x : {hi.x + 0.06f, lo.x - 0.06f})
            b.box({x, h * 0.5f + 2.2f, z}, {0.12f, h - 4.4f, 0.14f}, kFrame.scaled(0.85f));
    // Lobby of dark glass under a canopy, a crown on the roof.
    b.face({lo.x + 1, 0, front + 0.03f}, {w - 2, 0, 0}, {0, 4, 0}, kDark);
    b.box({0, 4.3f, front + 1.2f}, {8, 0.4f, 2.4f}, Color::rgb(0.75f, 0.76f, 0.78f));
    b.box({0, h + 1.5f, front - d * 0.5f}, {w * 0.7f, 3, d * 0.7f}, look.wall.scaled(0.75f));
    b.box({w * 0.2f, h + 5, front - d * 0.5f}, {0.2f, 5, 0.2f}, kDark);  // mast
    // The sign's face stands 0.2 off the wall, ahead of bands and mullions, and its lower edge at
    // 4.55 just clears the canopy's top at 4.5.
    b.sign(look, {0, 5.2f, front + 0.2f}, 7, 1.3f);
    // Calls addSign directly so that signCentre stays on the sign over the entrance, the one
    // readable from the street.
    addSign(b.signs, look.text, {0, h - 2.5f, front + 0.2f}, w * 0.8f, 2.6f, {look.board, look.letters});
    // Halfway between the corner and the first mullion, just above the floor band centred at 11.7.
    b.out.wallPoint = {lo.x + 0.9f, 12, front + 0.01f};
}

void school(Builder& b, const PlaceLook& look, Vec2 lot) {
    const float w = std::min(lot.x - 1, 26.f), d = std::min(lot.y - 4, 12.f), h = 7.2f, front = -3.5f;
    const Vec3 lo(-w * 0.5f, 0, front - d), hi(w * 0.5f, h, front);
    b.box((lo + hi) * 0.5f, hi - lo, look.wall, true);
    b.box({0, h + 0.2f, front - d * 0.5f}, {w + 0.2f, 0.4f, d + 0.2f}, kFrame);  // parapet
    // Windows run along the whole front; those behind the entrance block are covered by it. As at
    // the house, frame and glass calls must share storey and spacing.
    b.windows(lo, hi, 3.2f, 2.4f, {1.8f, 1.5f}, kFrame, 1.0f);
    b.windows(lo, hi + Vec3(0, 0, 0.01f), 3.2f, 2.4f, {1.5f, 1.25f}, kGlass, 1.12f);
    // The entrance block: taller, gabled, a clock in the gable, the sign over the doors.
    const float ew = 7, eh = 10.5f;
    // Reaches from the back wall to 1.2 ahead of the main front, so the entrance details below are
    // placed from front + 1.2.
    b.box({0, eh * 0.5f, front + 0.6f - d * 0.5f}, {ew, eh, d + 1.2f}, look.wall.scaled(1.08f), true);
    b.roofAlongX(-ew * 0.5f, ew * 0.5f, front - d, front + 1.2f, eh, 2.6f, Color::rgb(0.3f, 0.3f, 0.34f),
                 look.wall.scaled(1.08f));
    b.disc({0, eh - 1.6f, front + 1.22f}, 1.1f, 0.1f, kFrame);
    // The clock's face ends at front + 1.32; the hands start at front + 1.34, so they stay visible
    // before it.
    b.box({0, eh - 1.3f, front + 1.36f}, {0.1f, 0.75f, 0.04f}, kDark);
    b.box({0.25f, eh - 1.6f, front + 1.36f}, {0.55f, 0.1f, 0.04f}, kDark);
    b.face({-1.5f, 0, front + 1.23f}, {3, 0, 0}, {0, 2.8f, 0}, kDoor);
    b.sign(look, {0, 4.1f, front + 1.3f}, 6, 1.2f);
    // Flagpole by the gate.
    b.box({w * 0.5f - 1.5f, 4.5f, -1.2f}, {0.14f, 9, 0.14f}, kFrame);
    b.box({w * 0.5f - 2.3f, 8.4f, -1.2f}, {1.5f, 0.9f, 0.05f}, Color::rgb(0.85f, 0.15f, 0.15f));
    b.out.wallPoint = {-w * 0.5f + 1.2f, 3.3f, front + 0.01f};
}

void mall(Builder& b, const PlaceLook& look, Vec2 lot) {
    const float w = std::min(lot.x - 1, 26.f), d = std::min(lot.y - 3.5f, 20.f), h = 11, front = -3.f;
    const Vec3 lo(-w * 0.5f, 0, front - d), hi(w * 0.5f, h, front);
    const Color band = Color::rgb(0.10f, 0.58f, 0.62f);
    b.box((lo + hi) * 0.5f, hi - lo, look.wall, true);
    b.box({0, h - 0.8f, front - d * 0.5f}, {w + 0.2f, 1.6f, d + 0.2f}, band);
    // A shop window the whole ground floor long, a glazed portal in the middle, banners above.
    b.face({lo.x + 0.5f, 0.3f, front + 0.03f}, {w - 1, 0, 0}, {0, 3.6f, 0}, kGlass);
    // Solid as well, since the portal stands 1.8 ahead of the main block and would otherwise be
    // walked through.
    b.box({0, 3.6f, front + 0.9f}, {9, 7.2f, 1.8f}, band, true);
    b.face({-3, 0, front + 1.83f}, {6, 0, 0}, {0, 5.6f, 0}, Color::rgb(0.35f, 0.55f, 0.62f));
    b.box({0, 4.6f, front + 1.2f}, {w - 2, 0.3f, 2.4f}, kFrame);  // canopy along the front
    const Color banners[] = {Color::rgb(0.95f, 0.45f, 0.15f), Color::rgb(0.85f, 0.25f, 0.55f)};
    int k = 0;
    // `k` also counts the places skipped around the portal. On a front 26 wide, banners land at
    // -11, -7.8, 8.2 and 11.4 with k = 0, 1, 6 and 7, so neighbours still differ in colour.
    for (float x = lo.x + 2; x < hi.x - 1.5f; x += 3.2f, ++k)
        if (std::abs(x) > 5.5f)
            b.face({x - 0.6f, 5.4f, front + 0.03f}, {1.2f, 0, 0}, {0, 3.4f, 0}, banners[k % 2]);
    // The name on a frame standing on the roof.
    b.box({-4.5f, h + 1, front - 0.6f}, {0.25f, 2, 0.25f}, kDark);
    b.box({4.5f, h + 1, front - 0.6f}, {0.25f, 2, 0.25f}, kDark);
    // The board's lower edge is 0.7 above the roof, where the posts show beneath it; they end
    // behind the board.
    b.sign(look, {0, h + 2.2f, front - 0.3f}, 11, 3);
    addSign(b.signs, look.text, {0, 6.4f, front + 1.85f}, 7, 1.2f, {look.board, look.letters});
    // Just left of the first banner, above the canopy.
    b.out.wallPoint = {lo.x + 1.2f, 6.2f, front + 0.01f};
}

void hotel(Builder& b, const PlaceLook& look, Vec2 lot) {
    const float w = std::min(lot.x - 4, 15.f), d = std::min(lot.y - 4, 12.f), h = 30, front = -3.f;
    const Vec3 lo(-w * 0.5f, 0, front - d), hi(w * 0.5f, h, front);
    b.box((lo + hi) * 0.5f, hi - lo, look.wall, true);
    // Starting the range at 4 keeps the ground floor free of windows. The storey has to match the
    // balconies' step of 3.2: sills lie at 4.6, 7.8 and so on, 0.3 above the slab centres, eight
    // floors in all.
    b.windows({lo.x, 4, lo.z}, hi, 3.2f, 2.6f, {1.5f, 1.8f}, kGlass, 0.6f);
    // Balconies on every floor of the front, a penthouse band, the canopy over the way in.
    for (float y = 4.3f; y < h - 1; y += 3.2f)
        for (float x = lo.x + 1.3f; x < hi.x - 1; x += 2.6f) {
            b.box({x, y, front + 0.45f}, {1.9f, 0.15f, 0.9f}, kFrame);
            // The railing's lower edge meets the slab's top, and its outer face is flush with the
            // slab's edge.
            b.box({x, y + 0.5f, front + 0.87f}, {1.9f, 0.85f, 0.06f}, kFrame.scaled(0.8f));
        }
    b.box({0, h + 0.6f, front - d * 0.5f}, {w + 0.4f, 1.2f, d + 0.4f}, look.wall.scaled(0.6f));
    b.face({-2, 0, front + 0.03f}, {4, 0, 0}, {0, 3, 0}, Color::rgb(0.75f, 0.6f, 0.3f));
    b.box({0, 3.5f, front + 1.4f}, {6, 0.3f, 2.8f}, kGold);
    for (float x : {-2.7f, 2.7f}) b.box({x, 1.7f, front + 2.6f}, {0.2f, 3.4f, 0.2f}, kGold);
    // Stands on the canopy's front edge: the canopy's top is at 3.65, and so is the board's lower
    // edge.
    b.sign(look, {0, 4.2f, front + 2.82f}, 5.2f, 1.1f);
    // The name down a tall board at the corner, seen from along the street.
    addSign(b.signs, look.text, {hi.x - 1.2f, 15, front + 0.25f}, 2, 10, {look.board, look.letters, true});
    b.out.wallPoint = {-w * 0.25f, 2.0f, front + 0.01f};
}

void bank(Builder& b, const PlaceLook& look, Vec2 lot) {
    const float w = std::min(lot.x - 4, 18.f), d = std::min(lot.y - 4.5f, 13.f), h = 9, front = -6.5f;
    // The front lies far back to make room for the portico. Giving back 2.5 of the depth puts the
    // rear wall 0.5 inside the lot on lots that don't reach the cap.
    const Vec3 lo(-w * 0.5f, 0, front - d + 2.5f), hi(w * 0.5f, h, front);
    b.box((lo + hi) * 0.5f, hi - lo, look.wall, true);
    // Steps up to a portico of six columns under an entablature and a pediment.
    for (int s = 0; s < 3; ++s) {
        // The three slabs all start at the wall and get shorter as they get higher: depths 4.0,
        // 3.3 and 2.6 with tops at 0.3, 0.6 and 0.9. The last top is the floor that colBase relies
        // on.
        const float deep = 4.0f - 0.7f * float(s), top = 0.3f * float(s + 1);
        b.box({0, top * 0.5f, front + deep * 0.5f}, {w - 0.5f * float(s), top, deep},
              look.wall.scaled(0.92f));
    }
    const float colZ = front + 1.6f, colBase = 0.9f, colH = 5.9f;
    for (int i = 0; i < 6; ++i) {
        // Six columns spread evenly, 1.2 in from the ends: at width 18 they stand 3.12 apart, from
        // -7.8 to 7.8. An even number leaves the middle open for the door.
        float x = -w * 0.5f + 1.2f + (w - 2.4f) * float(i) / 5.f;
        b.body.addCylinder({x, colBase, colZ}, 0.42f, colH, look.wall.scaled(1.05f), 12);
        // A cylinder put straight into the mesh registers no solid, so each column gets a box as
        // wide as its diameter.
        b.out.solids.emplace_back(Vec3(x, colBase + colH * 0.5f, colZ), Vec3(0.84f, colH, 0.84f));
    }
    const float top = colBase + colH;
    b.box({0, top + 0.6f, (lo.z + hi.z) * 0.5f}, {w + 0.4f, 1.2f, hi.z - lo.z + 0.6f},
          look.wall.scaled(1.05f));
    // Ends at colZ + 0.8, flush with the front of the beam over the columns, so pediment and beam
    // read as one face; the sign sits 0.01 before it.
    b.roofAlongZ(-w * 0.5f - 0.2f, w * 0.5f + 0.2f, lo.z - 0.3f, colZ + 0.8f, top + 1.2f, 2.2f,
                 look.wall.scaled(0.8f), look.wall.scaled(1.05f));
    b.box({0, top + 0.6f, colZ}, {w + 0.4f, 1.2f, 1.6f}, look.wall.scaled(1.05f));
    b.face({-1.3f, colBase, front + 0.03f}, {2.6f, 0, 0}, {0, 3.6f, 0}, Color::rgb(0.2f, 0.25f, 0.22f));
    // A storey of 10 is more than the wall's height, so this gives a single row of tall windows.
    b.windows({lo.x, colBase, lo.z}, {hi.x, h, hi.z}, 10, 3.6f, {1.2f, 2.8f}, kGlass, 1.2f);
    b.sign(look, {0, top + 0.6f, colZ + 0.81f}, std::min(7.f, w * 0.5f), 1.0f);
    // The rightmost column, 0.01 beyond its radius of 0.42.
    b.out.wallPoint = {w * 0.5f - 1.2f, 4, colZ + 0.43f};  // a column's face
}

void coffeeShop(Builder& b, const PlaceLook& look, Vec2 lot) {
    // The front is set back 4.5 to leave a terrace for the tables.
    const float w = std::min(lot.x - 6, 11.f), d = std::min(lot.y - 6, 8.f), h = 4.2f, front = -4.5f;
    const Vec3 lo(-w * 0.5f, 0, front - d), hi(w * 0.5f, h, front);
    b.box((lo + hi) * 0.5f, hi - lo, look.wall, true);
    b.box({0, h + 0.15f, front - d * 0.5f}, {w + 0.3f, 0.3f, d + 0.3f}, kFrame);
    // A wide warm window, a door, a striped awning over both.
    b.face({lo.x + 0.6f, 0.7f, front + 0.03f}, {w * 0.62f, 0, 0}, {0, 2, 0}, Color::rgb(0.95f, 0.82f, 0.55f));
    b.face({hi.x - 2.0f, 0, front + 0.03f}, {1.2f, 0, 0}, {0, 2.5f, 0}, kDoor);
    const Color stripes[] = {Color::rgb(0.95f, 0.92f, 0.85f), Color::rgb(0.15f, 0.45f, 0.30f)};
    int k = 0;
    // Starting half a stripe in puts the first stripe's edge at the wall's corner. Each board is
    // 1.6 long and tilted by 22 degrees, so it meets the wall at about 3.3 and drops to about 2.7
    // at its outer edge.
    for (float x = lo.x + 0.35f; x < hi.x; x += 0.7f, ++k)
        b.tilted({x, 3.0f, front + 0.75f}, {0.7f, 0.06f, 1.6f}, 22, stripes[k % 2]);
    // Tables out front and a giant cup on the roof.
    for (float x : {-w * 0.3f, w * 0.1f}) {
        // Leg, table top, pole and parasol are stacked, each starting at the height where the one
        // below ends: 0, 0.75, 0.8 and 2.2. None is added to the solids.
        b.body.addCylinder({x, 0, -1.6f}, 0.08f, 0.75f, kDark, 6);
        b.body.addCylinder({x, 0.75f, -1.6f}, 0.45f, 0.05f, kFrame, 10);
        b.body.addCylinder({x, 0.8f, -1.6f}, 0.04f, 1.4f, kDark, 6);
        b.body.addCylinder({x, 2.2f, -1.6f}, 1.0f, 0.1f, stripes[1], 10);
    }
    const Vec3 cup(-w * 0.25f, h + 0.3f, front - d * 0.55f);
    b.body.addCylinder(cup, 1.1f, 1.8f, kFrame, 16);
    b.body.addCylinder(cup + Vec3(0, 1.8f, 0), 0.95f, 0.04f, Color::rgb(0.35f, 0.2f, 0.1f), 16);
    b.box(cup + Vec3(1.3f, 0.9f, 0), {0.4f, 1.0f, 0.25f}, kFrame);
    // The cup is made of plain cylinders, which don't raise the height, so its top is entered by
    // hand: 1.8 of cup and 0.04 of coffee, 6.34 above the ground.
    b.out.height = std::max(b.out.height, cup.y + 1.84f);
    b.sign(look, {w * 0.15f, h + 1.0f, front + 0.1f}, std::min(7.f, w - 1), 1.3f);
    // A bar bridging the gap between the roof slab's top and the sign's lower edge.
    b.box({w * 0.15f, h + 0.3f, front - 0.05f}, {std::min(7.f, w - 1) - 0.4f, 0.3f, 0.08f}, kDark);
    b.out.wallPoint = {lo.x + 0.3f, 1.5f, front + 0.01f};
}

void casino(Builder& b, const PlaceLook& look, Vec2 lot) {
    const float w = std::min(lot.x - 1, 26.f), d = std::min(lot.y - 3.5f, 20.f), h = 13, front = -3.f;
    const Vec3 lo(-w * 0.5f, 0, front - d), hi(w * 0.5f, h, front);
    b.box((lo + hi) * 0.5f, hi - lo, look.wall, true);
    for (float y : {5.2f, h - 0.4f}) b.box({0, y, front - d * 0.5f}, {w + 0.3f, 0.6f, d + 0.3f}, kGold);
    // A red portal, a marquee ringed with bulbs over it, a golden dome on the roof.
    b.box({0, 3, front + 0.7f}, {8, 6, 1.4f}, Color::rgb(0.70f, 0.08f, 0.12f), true);
    b.face({-2.4f, 0, front + 1.43f}, {4.8f, 0, 0}, {0, 4, 0}, kGold);
    const Vec3 marquee(0, 8.0f, front + 0.5f);
    const float mw = 12, mh = 2.6f;
    b.sign(look, marquee, mw, mh);
    // The extra 0.01 keeps the last bulb when the summed steps drift slightly past the end: 21
    // bulbs along the top and bottom, 5 up each side.
    for (float x = -mw * 0.5f; x <= mw * 0.5f + 0.01f; x += 0.6f)
        for (float y : {-mh * 0.5f - 0.2f, mh * 0.5f + 0.2f})
            b.glow(marquee + Vec3(x, y, 0.05f), Vec3(0.2f), Color::rgb(1, 0.95f, 0.7f));
    for (float y = -mh * 0.5f; y <= mh * 0.5f + 0.01f; y += 0.65f)
        for (float x : {-mw * 0.5f - 0.2f, mw * 0.5f + 0.2f})
            b.glow(marquee + Vec3(x, y, 0.05f), Vec3(0.2f), Color::rgb(1, 0.95f, 0.7f));
    // Neon strips up the front on each side.
    const Color neon[] = {Color::rgb(1, 0.2f, 0.7f), Color::rgb(0.2f, 0.9f, 1)};
    int k = 0;
    for (float x = lo.x + 1.2f; x < hi.x - 1; x += 2.2f, ++k)
        if (std::abs(x) > 7) b.glow({x, 7, front + 0.06f}, {0.25f, 9, 0.1f}, neon[k % 2]);
    // Centred on the roof's plane, so only the upper half shows. The spire above it starts at the
    // dome's top and, being a box, raises the height for both.
    b.body.addSphere({0, h, front - d * 0.5f}, std::min(5.f, d * 0.3f), kGold, 16);
    b.box({0, h + std::min(5.f, d * 0.3f) + 0.8f, front - d * 0.5f}, {0.3f, 1.6f, 0.3f}, kGold);
    // Midway between the first two neon strips, below the lower gold band.
    b.out.wallPoint = {lo.x + 2.3f, 3.0f, front + 0.01f};
}

void everyday(Builder& b, Vec2 lot) {
    const float h = 15, w = lot.x - 2, d = lot.y - 2;
    // Fills the lot but for a margin of 1 on each side, with no cap on its size. The city's
    // builder writes only to the mesh it is given, so solid, height and wall point are set here;
    // there is no sign, and signCentre stays at zero.
    const city::Box block{{0, h * 0.5f, -1 - d * 0.5f}, {w, h, d}, placeLook(Place::BusStop).wall};
    city::addBuilding(b.body, block, 0, city::cityTextures(platform::render::TextureAtlas::current()));
    b.out.solids.emplace_back(block.center, block.size);
    b.out.height = h + 0.7f;
    b.out.wallPoint = {0, 5.f, -1.f};
}

}  // namespace

// The kind's numeric value is the row index, so rows must stay in the order of the Place enum and
// a new kind needs its row at the matching position. The table is static, so the returned
// reference stays valid.
const PlaceLook& placeLook(Place kind) {
    static const PlaceLook kLooks[] = {
        {Color::rgb(0.70f, 0.66f, 0.60f), Color{}, Color{}, ""},  // bus stop: the everyday block
        {Color::rgb(0.93f, 0.86f, 0.68f), Color::rgb(0.96f, 0.96f, 0.93f), Color::rgb(0.15f, 0.25f, 0.55f),
         "HOME"},
        {Color::rgb(0.32f, 0.50f, 0.60f), Color::rgb(0.12f, 0.16f, 0.22f), Color::rgb(0.95f, 0.95f, 0.98f),
         "OFFICE"},
        {Color::rgb(0.68f, 0.32f, 0.24f), Color::rgb(0.98f, 0.80f, 0.10f), Color::rgb(0.10f, 0.12f, 0.30f),
         "SCHOOL"},
        {Color::rgb(0.92f, 0.90f, 0.85f), Color::rgb(0.88f, 0.12f, 0.18f), Color::rgb(1.00f, 1.00f, 1.00f),
         "MALL"},
        {Color::rgb(0.82f, 0.72f, 0.56f), Color::rgb(0.45f, 0.08f, 0.16f), Color::rgb(1.00f, 0.84f, 0.35f),
         "HOTEL"},
        {Color::rgb(0.86f, 0.84f, 0.78f), Color::rgb(0.10f, 0.25f, 0.20f), Color::rgb(0.98f, 0.84f, 0.40f),
         "BANK"},
        {Color::rgb(0.50f, 0.32f, 0.20f), Color::rgb(0.97f, 0.93f, 0.82f), Color::rgb(0.40f, 0.22f, 0.10f),
         "COFFEE"},
        {Color::rgb(0.34f, 0.12f, 0.40f), Color::rgb(0.80f, 0.06f, 0.12f), Color::rgb(1.00f, 0.85f, 0.20f),
         "CASINO"},
    };
    return kLooks[static_cast<int>(kind)];
}

// Expects a lot big enough for the kind's margins, as the builders cap sizes only from above. The
// caller receives the meshes through the model's shared pointers. A new Place needs a case here as
// well as a row in placeLook; without the case both meshes would come back empty.
PlaceModel placeModel(Place kind, Vec2 lotSize) {
    PlaceModel out;
    out.body = std::make_shared<Mesh>();
    out.signs = std::make_shared<Mesh>();
    Builder b{out, *out.body, *out.signs};
    const PlaceLook& look = placeLook(kind);
    switch (kind) {
        case Place::BusStop:
            everyday(b, lotSize);
            break;
        case Place::House:
            house(b, look, lotSize);
            break;
        case Place::Office:
            office(b, look, lotSize);
            break;
        case Place::School:
            school(b, look, lotSize);
            break;
        case Place::Mall:
            mall(b, look, lotSize);
            break;
        case Place::Hotel:
            hotel(b, look, lotSize);
            break;
        case Place::Bank:
            bank(b, look, lotSize);
            break;
        case Place::CoffeeShop:
            coffeeShop(b, look, lotSize);
            break;
        case Place::Casino:
            casino(b, look, lotSize);
            break;
    }
    return out;
}

}  // namespace scenes::models
