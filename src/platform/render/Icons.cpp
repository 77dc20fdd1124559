/*
 * Maps icon names to small drawing functions, which build their pictures from Painter shapes
 * around a centre `c` in a square of side `s`, with y growing downwards. Icons::draw fits that
 * square into the caller's rectangle, looks the name up in table() and, if there is no direct
 * entry, derives an "_off" picture from the matching "_on" one. Lengths are fractions of `s`, so a
 * function serves any size. Shapes reach the Painter in call order, so details such as a keyhole
 * or a door must come after the body they lie on.
 */
#include "platform/render/Icons.h"

#include <cmath>
#include <functional>
#include <map>

#include "platform/Engine.h"

namespace platform::render {

namespace {

using ui::Rect;
using Draw = std::function<void(Painter&, Vec2 c, float s, const Color&)>;  // centre, size of a square

// Multiplies the alpha instead of replacing it, so a fading icon keeps its lighter parts in
// proportion: 0.35 of a colour with alpha 0.5 gives 0.175.
Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

// The stems stand 0.1 s right of each head's centre, inside the head's radius of 0.12 s, so they
// join without a gap. The beam slopes as the heads do because both its ends are lifted by the same
// 0.5 s.
void note(Painter& p, Vec2 c, float s, const Color& col) {
    float w = s * 0.07f;
    Vec2 h1 = c + Vec2(-s * 0.22f, s * 0.22f), h2 = c + Vec2(s * 0.2f, s * 0.14f);
    p.disc(h1, s * 0.12f, col);
    p.disc(h2, s * 0.12f, col);
    p.line(h1 + Vec2(s * 0.1f, 0), h1 + Vec2(s * 0.1f, -s * 0.5f), w, col);
    p.line(h2 + Vec2(s * 0.1f, 0), h2 + Vec2(s * 0.1f, -s * 0.5f), w, col);
    p.line(h1 + Vec2(s * 0.1f, -s * 0.5f), h2 + Vec2(s * 0.1f, -s * 0.5f), w * 1.6f, col);
}

void speaker(Painter& p, Vec2 c, float s, const Color& col) {
    Vec2 o = c + Vec2(-s * 0.15f, 0);
    p.rect({o + Vec2(-s * 0.22f, -s * 0.1f), {s * 0.14f, s * 0.2f}}, col, s * 0.02f);
    // The cone has four corners, so it is split into two triangles that share the diagonal from
    // the upper left to the lower right corner.
    p.triangle(o + Vec2(-s * 0.1f, -s * 0.1f), o + Vec2(s * 0.12f, -s * 0.3f), o + Vec2(s * 0.12f, s * 0.3f),
               col);
    p.triangle(o + Vec2(-s * 0.1f, -s * 0.1f), o + Vec2(s * 0.12f, s * 0.3f), o + Vec2(-s * 0.1f, s * 0.1f),
               col);
    for (int i = 1; i <= 2; ++i) {
        // The two waves have radii 0.27 s and 0.4 s. The outer one reaches 0.35 s right of `c`,
        // which fits in the square because `o` is shifted left.
        float r = s * (0.14f + 0.13f * i);
        // Arc of a sound wave: a few short strokes along the right half of a circle.
        Vec2 prev = o + Vec2(s * 0.1f, 0) + r * Vec2(std::cos(-0.8f), std::sin(-0.8f));
        for (int k = 1; k <= 6; ++k) {
            // Six equal steps from -0.8 to 0.8 radians keep the arc symmetric about the
            // horizontal; `prev` starts at the point for k = 0.
            float a = -0.8f + 1.6f * float(k) / 6;
            Vec2 q = o + Vec2(s * 0.1f, 0) + r * Vec2(std::cos(a), std::sin(a));
            p.line(prev, q, s * 0.06f, col);
            prev = q;
        }
    }
}

void phone(Painter& p, Vec2 c, float s, const Color& col) {
    p.rect({c - Vec2(s * 0.16f, s * 0.3f), {s * 0.32f, s * 0.6f}}, col, s * 0.06f);
    p.rect({c - Vec2(s * 0.11f, s * 0.22f), {s * 0.22f, s * 0.4f}}, withAlpha(col, 0.35f), s * 0.02f);
    // Three small chevrons on each side, pointing outwards: `side` mirrors x, and each goes from
    // 0.24 s out to 0.3 s and back over a height of 0.1 s.
    for (float side : {-1.f, 1.f})
        for (float y : {-0.12f, 0.f, 0.12f}) {
            Vec2 a = c + Vec2(side * s * 0.24f, s * (y - 0.05f));
            p.line(a, a + Vec2(side * s * 0.06f, s * 0.05f), s * 0.04f, col);
            p.line(a + Vec2(side * s * 0.06f, s * 0.05f), a + Vec2(0, s * 0.1f), s * 0.04f, col);
        }
}

void lock(Painter& p, Vec2 c, float s, const Color& col) {
    // The ring goes first: the body then covers its lower part and leaves an arch above.
    p.ring(c + Vec2(0, -s * 0.12f), s * 0.17f, s * 0.08f, col);
    p.rect({c + Vec2(-s * 0.28f, -s * 0.1f), {s * 0.56f, s * 0.42f}}, col, s * 0.06f);
    p.disc(c + Vec2(0, s * 0.08f), s * 0.06f, withAlpha(Color::rgb(0, 0, 0), 0.5f * col.a));
}

// Even points lie on the outer radius of 0.45 s, odd ones on the inner radius of 0.19 s, 36
// degrees apart. The first is at -90 degrees, which is straight up as y grows downwards.
void star(Painter& p, Vec2 c, float s, const Color& col) {
    Vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        float a = -float(M_PI) / 2 + float(i) * float(M_PI) / 5;
        float r = (i % 2 ? 0.19f : 0.45f) * s;
        pts[i] = c + r * Vec2(std::cos(a), std::sin(a));
    }
    // A fan from the centre fills the shape although its outline is not convex, as the centre sees
    // every rim point. The modulo closes the outline: i = 9 joins point 9 to point 0.
    for (int i = 0; i < 10; ++i) p.triangle(c, pts[i], pts[(i + 1) % 10], col);
}

// `dir` is the unit vector the arrow points along and `side` is perpendicular to it, so the head
// turns with the angle: 0 points right and, with y down, pi / 2 points down.
void arrow(Painter& p, Vec2 c, float s, const Color& col, float radians) {
    Vec2 dir{std::cos(radians), std::sin(radians)}, side{-dir.y, dir.x};
    p.triangle(c + dir * (s * 0.38f), c - dir * (s * 0.05f) + side * (s * 0.34f),
               c - dir * (s * 0.05f) - side * (s * 0.34f), col);
    // The shaft spans 0.37 s to 0.03 s behind the centre and the head's base lies at 0.05 s, so
    // they overlap by 0.02 s and no seam shows.
    p.rotatedRect(c - dir * (s * 0.2f), {s * 0.34f, s * 0.22f}, radians, col);
}

void playIcon(Painter& p, Vec2 c, float s, const Color& col) {
    p.triangle(c + Vec2(-s * 0.22f, -s * 0.32f), c + Vec2(s * 0.34f, 0), c + Vec2(-s * 0.22f, s * 0.32f),
               col);
}

void pauseIcon(Painter& p, Vec2 c, float s, const Color& col) {
    p.rect({c + Vec2(-s * 0.25f, -s * 0.3f), {s * 0.17f, s * 0.6f}}, col, s * 0.03f);
    p.rect({c + Vec2(s * 0.08f, -s * 0.3f), {s * 0.17f, s * 0.6f}}, col, s * 0.03f);
}

void home(Painter& p, Vec2 c, float s, const Color& col) {
    // The roof's base lies 0.02 s below the top of the walls, again to hide the seam.
    p.triangle(c + Vec2(0, -s * 0.38f), c + Vec2(s * 0.4f, -s * 0.02f), c + Vec2(-s * 0.4f, -s * 0.02f), col);
    p.rect({c + Vec2(-s * 0.27f, -s * 0.04f), {s * 0.54f, s * 0.38f}}, col);
    p.rect({c + Vec2(-s * 0.07f, s * 0.12f), {s * 0.14f, s * 0.22f}},
           withAlpha(Color::rgb(0, 0, 0), 0.45f * col.a));
}

// Fourteen strokes of 0.35 radians cover 4.9 of the full 6.28, which leaves a gap at the top; the
// arrowhead sits where the arc starts, at -1.2 radians.
void restart(Painter& p, Vec2 c, float s, const Color& col) {
    float r = s * 0.28f;
    Vec2 prev = c + r * Vec2(std::cos(-1.2f), std::sin(-1.2f));
    for (int k = 1; k <= 14; ++k) {
        float a = -1.2f + 4.9f * float(k) / 14;
        Vec2 q = c + r * Vec2(std::cos(a), std::sin(a));
        p.line(prev, q, s * 0.09f, col);
        prev = q;
    }
    Vec2 tip = c + r * Vec2(std::cos(-1.2f), std::sin(-1.2f));
    p.triangle(tip + Vec2(-s * 0.02f, -s * 0.16f), tip + Vec2(s * 0.17f, s * 0.02f),
               tip + Vec2(-s * 0.1f, s * 0.1f), col);
}

void next(Painter& p, Vec2 c, float s, const Color& col) {
    // Shrunk and moved left so that the triangle's point ends at about 0.226 s, just short of the
    // bar that starts at 0.24 s.
    playIcon(p, c - Vec2(s * 0.08f, 0), s * 0.9f, col);
    p.rect({c + Vec2(s * 0.24f, -s * 0.29f), {s * 0.1f, s * 0.58f}}, col);
}

void closeIcon(Painter& p, Vec2 c, float s, const Color& col) {
    float d = s * 0.28f;
    p.line(c + Vec2(-d, -d), c + Vec2(d, d), s * 0.12f, col);
    p.line(c + Vec2(-d, d), c + Vec2(d, -d), s * 0.12f, col);
}

void gear(Painter& p, Vec2 c, float s, const Color& col) {
    // Each bar runs through the centre and sticks out on both sides, so eight bars at 22.5 degree
    // steps make sixteen teeth.
    for (int i = 0; i < 8; ++i)
        p.rotatedRect(c, {s * 0.8f, s * 0.14f}, float(i) * float(M_PI) / 8, col, s * 0.02f);
    p.ring(c, s * 0.22f, s * 0.16f, col);
}

void exitIcon(Painter& p, Vec2 c, float s, const Color& col) {
    p.ring(c, s * 0.3f, s * 0.08f, col);
    p.line(c + Vec2(0, -s * 0.42f), c + Vec2(0, -s * 0.05f), s * 0.09f, col);
}

void grid(Painter& p, Vec2 c, float s, const Color& col) {
    // Tiles of 0.29 s at steps of 0.35 s leave gaps of 0.06 s and span -0.32 s to 0.32 s, centred
    // on `c`.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            p.rect({c + Vec2(-s * 0.32f + x * s * 0.35f, -s * 0.32f + y * s * 0.35f), {s * 0.29f, s * 0.29f}},
                   col, s * 0.05f);
}

void shield(Painter& p, Vec2 c, float s, const Color& col) {
    p.rect({c + Vec2(-s * 0.27f, -s * 0.36f), {s * 0.54f, s * 0.36f}}, col, s * 0.04f);
    p.triangle(c + Vec2(-s * 0.27f, -s * 0.02f), c + Vec2(s * 0.27f, -s * 0.02f), c + Vec2(0, s * 0.4f), col);
}

void video(Painter& p, Vec2 c, float s, const Color& col) {
    p.rect({c + Vec2(-s * 0.38f, -s * 0.22f), {s * 0.52f, s * 0.44f}}, col, s * 0.06f);
    p.triangle(c + Vec2(s * 0.16f, 0), c + Vec2(s * 0.4f, -s * 0.2f), c + Vec2(s * 0.4f, s * 0.2f), col);
}

void brake(Painter& p, Vec2 c, float s, const Color& col) {
    p.ring(c, s * 0.3f, s * 0.1f, col);
    p.rect({c - Vec2(s * 0.2f, s * 0.06f), {s * 0.4f, s * 0.12f}}, col, s * 0.03f);
}

void spinner(Painter& p, Vec2 c, float s, const Color& col) {
    // Eight dots, the brightest one running round with the real clock.
    double t = Engine::exists() ? Engine::current().time().realtime : 0.0;
    // The lead moves on ten times a second, a full turn in 0.8 s. Without an engine it stays on
    // dot 0, the top one.
    int lead = int(t * 10) % 8;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * float(M_PI) / 4 - float(M_PI) / 2;
        // Adding 8 keeps the modulo's operand positive, as i - lead can be as low as -7. With lead
        // 3, dot 3 gets alpha factor 1, dot 4 gets 0.9 and dot 2 gets 0.3.
        float fade = float((i - lead + 8) % 8) / 8.f;
        p.disc(c + s * 0.34f * Vec2(std::cos(a), std::sin(a)), s * 0.07f, withAlpha(col, 1.f - 0.8f * fade));
    }
}

// Built on the first call and shared from then on. Names may share a function, and a key ending in
// "_on" also makes its "_off" form drawable.
const std::map<std::string, Draw>& table() {
    static const std::map<std::string, Draw> t = {
        {"music_on", note},
        {"sound_on", speaker},
        {"vib_on", phone},
        {"lock", lock},
        {"star", star},
        {"play", playIcon},
        {"pause", pauseIcon},
        {"home", home},
        {"menu", home},
        {"restart", restart},
        {"next", next},
        {"close", closeIcon},
        {"settings", gear},
        {"exit", exitIcon},
        {"more", grid},
        {"privacy", shield},
        {"video", video},
        {"video_ad", video},
        {"loading", spinner},
        {"rate", star},
        {"brake", brake},
        {"arrow_left", [](Painter& p, Vec2 c, float s, const Color& k) { arrow(p, c, s, k, float(M_PI)); }},
        {"arrow_right", [](Painter& p, Vec2 c, float s, const Color& k) { arrow(p, c, s, k, 0); }},
        {"arrow_up",
         [](Painter& p, Vec2 c, float s, const Color& k) { arrow(p, c, s, k, -float(M_PI) / 2); }},
        {"arrow_down",
         [](Painter& p, Vec2 c, float s, const Color& k) { arrow(p, c, s, k, float(M_PI) / 2); }},
        {"back", [](Painter& p, Vec2 c, float s, const Color& k) { arrow(p, c, s, k, float(M_PI)); }},
    };
    return t;
}

}  // namespace

bool Icons::draw(Painter& painter, const std::string& name, const ui::Rect& r, const Color& color) {
    // The shorter side sets the size, so an icon is centred and not stretched: a 200 x 50
    // rectangle gives s = 50.
    float s = std::min(r.size.x, r.size.y);
    Vec2 c = r.center();
    auto& t = table();
    // An exact name wins, so a table entry ending in "_off" would be drawn as itself and not
    // derived.
    if (auto it = t.find(name); it != t.end()) {
        it->second(painter, c, s, color);
        return true;
    }
    // "<name>_off": the "_on" symbol dimmed and struck through.
    const std::string suffix = "_off";
    // The size check comes first because the subtraction in compare() would wrap for a shorter
    // name; it also rejects a bare "_off".
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        // "music_off" becomes "music_on", which is found; "lock_off" becomes "lock_on", which is
        // not, so nothing is drawn.
        auto it = t.find(name.substr(0, name.size() - suffix.size()) + "_on");
        if (it == t.end()) return false;
        it->second(painter, c, s, withAlpha(color, 0.45f));
        float d = s * 0.36f;
        // The stroke takes the caller's full alpha, not the dimmed one, so it stands out from the
        // symbol yet still fades with it.
        painter.line(c + Vec2(-d, -d), c + Vec2(d, d), s * 0.1f, Color::rgb(0.9f, 0.15f, 0.12f, color.a));
        return true;
    }
    return false;
}

const std::vector<std::string>& Icons::names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (auto& [k, v] : table()) out.push_back(k);
        // These are not table keys, so they are listed by hand: a new "_on" entry gets a working
        // "_off" form in draw() but appears here only if added.
        for (const char* k : {"music_off", "sound_off", "vib_off"}) out.push_back(k);
        return out;
    }();
    return n;
}

}  // namespace platform::render
