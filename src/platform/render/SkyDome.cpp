#include "platform/render/SkyDome.h"

#include <algorithm>
#include <cmath>

#include "platform/Mesh.h"

namespace platform::render {

namespace {

// Bands of elevation, degrees: close together near the horizon, where the colour changes fastest.
constexpr float kBands[] = {-90, -20, -6, -1.5f, 0, 2, 5, 10, 17, 27, 40, 58, 90};
constexpr int kSegments = 32;
constexpr float kSunDisc = 2.2f, kSunGlow = 14.f;  // angular radii, degrees

Vec3 direction(float elevation, float azimuth) {
    const float e = glm::radians(elevation), a = glm::radians(azimuth);
    return {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)};
}

}  // namespace

Color SkyDome::colorAt(const SceneLighting& l, Vec3 d) {
    const float up = d.y;
    if (up >= 0) return Color::mix(l.fogColor, l.skyZenith, std::pow(up, 0.55f));
    // Below the horizon: haze a little darker than the horizon (seen only past the city's edge).
    return Color::mix(l.fogColor, Color::mix(l.fogColor, Color::rgb(0.5f, 0.5f, 0.5f), 0.25f),
                      std::min(-up * 6.f, 1.f));
}

const std::shared_ptr<Mesh>& SkyDome::mesh(const SceneLighting& l) {
    const Vec3 toSun = -glm::normalize(l.sunDirection);
    if (built && zenith == l.skyZenith && horizon == l.fogColor && sun == l.sunColor && sunDirection == toSun)
        return built;
    zenith = l.skyZenith;
    horizon = l.fogColor;
    sun = l.sunColor;
    sunDirection = toSun;
    auto m = std::make_shared<Mesh>();
    // Seen from inside: normals point at the eye, triangles wind counter-clockwise seen from there.
    auto vertex = [&](Vec3 p, const Color& c) {
        m->positions.push_back(p);
        m->normals.push_back(-p);
        m->colors.push_back({c.r, c.g, c.b, 1});
        return std::uint32_t(m->positions.size() - 1);
    };
    const int bands = int(std::size(kBands));
    for (int b = 0; b < bands; ++b)
        for (int s = 0; s <= kSegments; ++s) {
            Vec3 d = direction(kBands[b], 360.f * float(s) / float(kSegments));
            vertex(d, colorAt(l, d));
        }
    const auto row = std::uint32_t(kSegments + 1);
    for (int b = 0; b + 1 < bands; ++b)
        for (int s = 0; s < kSegments; ++s) {
            std::uint32_t a = std::uint32_t(b) * row + std::uint32_t(s), c = a + row;
            for (std::uint32_t k : {a, c, a + 1, a + 1, c, c + 1}) m->indices.push_back(k);
        }
    // The sun, a little inside the sphere so that it hides the sky behind it: a disc of its colour made
    // brighter, and a glow that fades into the sky's own colour at its rim.
    if (toSun.y > -0.1f) {
        const Vec3 side =
            glm::normalize(std::abs(toSun.y) > 0.99f ? Vec3(1, 0, 0) : glm::cross(Vec3(0, 1, 0), toSun));
        const Vec3 up = glm::cross(toSun, side);
        const Color disc =
            Color::rgb(std::min(1.f, l.sunColor.r * 1.1f + 0.1f), std::min(1.f, l.sunColor.g * 1.1f + 0.1f),
                       std::min(1.f, l.sunColor.b * 1.05f + 0.05f));
        const float r = 0.97f;
        const std::uint32_t centre = vertex(toSun * r, disc);
        std::uint32_t rings[2][kSegments + 1];
        for (int ring = 0; ring < 2; ++ring) {
            const float angle = glm::radians(ring == 0 ? kSunDisc : kSunGlow);
            for (int s = 0; s <= kSegments; ++s) {
                const float a = 2 * float(M_PI) * float(s) / float(kSegments);
                Vec3 d = glm::normalize(toSun * std::cos(angle) +
                                        (side * std::cos(a) + up * std::sin(a)) * std::sin(angle));
                Color c = ring == 0 ? Color::mix(disc, colorAt(l, d), 0.15f) : colorAt(l, d);
                rings[ring][s] = vertex(d * r, c);
            }
        }
        // The glow's inner rim is bright, fading over its width.
        for (int s = 0; s < kSegments; ++s) {
            for (std::uint32_t k : {centre, rings[0][s + 1], rings[0][s]}) m->indices.push_back(k);
            const std::uint32_t a = rings[0][s], b = rings[0][s + 1], c = rings[1][s], d = rings[1][s + 1];
            for (std::uint32_t k : {a, b, c, b, d, c}) m->indices.push_back(k);
        }
    }
    m->version = 1;
    built = std::move(m);
    return built;
}

}  // namespace platform::render
