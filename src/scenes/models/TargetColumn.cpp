#include "scenes/models/TargetColumn.h"

#include <cmath>

#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "scenes/models/TargetPulse.h"

namespace scenes::models {

using platform::Color;
using platform::Mesh;
using platform::Vec3;
using platform::Vec4;

namespace {

constexpr float kPi = 3.14159265f;
constexpr Color kRingGold = Color::rgb(1.0f, 0.9f, 0.3f, 0.6f);

// An open tube of light in bands `kColumnBand` high, fading out towards its top: every other band is `faint`
// (a colour and a share of the strength), so the column reads as striped from any distance.
std::shared_ptr<Mesh> columnMesh(float radius, float height, Vec4 faint, float bottom, float top) {
    auto m = std::make_shared<Mesh>();
    const int seg = 20;
    const int bands = int(std::ceil(height / kColumnBand));
    for (int band = 0; band < bands; ++band) {
        const float y0 = float(band) * kColumnBand, y1 = std::min(height, y0 + kColumnBand);
        const bool strong = band % 2 == 0;
        auto colour = [&](float y) {
            float a = bottom + (top - bottom) * y / height;
            return strong ? Vec4(1, 1, 1, a) : Vec4(faint.x, faint.y, faint.z, a * faint.w);
        };
        // Each band has its own rings of vertices, so its edges stay sharp.
        const auto first = std::uint32_t(m->positions.size());
        for (int i = 0; i <= seg; ++i) {
            float a = 2.f * kPi * float(i) / seg;
            Vec3 n{std::cos(a), 0, std::sin(a)};
            m->positions.push_back(n * radius + Vec3(0, y0, 0));
            m->positions.push_back(n * radius + Vec3(0, y1, 0));
            m->normals.push_back(n);
            m->normals.push_back(n);
            m->colors.push_back(colour(y0));
            m->colors.push_back(colour(y1));
        }
        for (int i = 0; i < seg; ++i) {
            std::uint32_t a = first + 2 * std::uint32_t(i);
            for (std::uint32_t k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) m->indices.push_back(k);
        }
    }
    return m;
}

// A flat ring of unit outer radius facing up.
std::shared_ptr<Mesh> ringMesh() {
    auto m = std::make_shared<Mesh>();
    const int seg = 32;
    for (int i = 0; i <= seg; ++i) {
        float a = 2.f * kPi * float(i) / seg;
        Vec3 d{std::cos(a), 0, std::sin(a)};
        m->positions.push_back(d * 0.8f);
        m->positions.push_back(d);
        m->normals.push_back({0, 1, 0});
        m->normals.push_back({0, 1, 0});
        m->colors.push_back({1, 1, 1, 0.9f});
        m->colors.push_back({1, 1, 1, 0.9f});
    }
    for (int i = 0; i < seg; ++i) {
        std::uint32_t a = 2 * i;
        for (std::uint32_t k : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) m->indices.push_back(k);
    }
    return m;
}

// A diamond (two four-sided pyramids base to base), `half` wide and `tall` high each way, faces flat.
std::shared_ptr<Mesh> diamondMesh(float half, float tall) {
    auto m = std::make_shared<Mesh>();
    const Vec3 up{0, tall, 0}, down{0, -tall, 0};
    const Vec3 ring[4] = {{half, 0, 0}, {0, 0, half}, {-half, 0, 0}, {0, 0, -half}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = ring[i], b = ring[(i + 1) % 4];
        for (auto [tip, p, q] : {std::tuple{up, b, a}, std::tuple{down, a, b}}) {
            // Counter-clockwise seen from outside, where the normal points.
            Vec3 n = glm::normalize(glm::cross(p - tip, q - tip));
            auto first = std::uint32_t(m->positions.size());
            for (const Vec3& v : {tip, p, q}) {
                m->positions.push_back(v);
                m->normals.push_back(n);
                m->colors.push_back({1, 1, 1, 1});
            }
            for (std::uint32_t k = 0; k < 3; ++k) m->indices.push_back(first + k);
        }
    }
    return m;
}

}  // namespace

TargetColumnMeshes targetColumnMeshes() {
    return {columnMesh(2.2f, kColumnHeight, {1, 1, 1, 0.3f}, 0.65f, 0.1f),
            columnMesh(2.2f, kColumnHeight, {0, 0, 0, 1}, 0.9f, 0.35f), ringMesh(), diamondMesh(6, 8)};
}

void addTargetColumn(platform::Scene& scene, platform::GameObject* target, const TargetColumnMeshes& meshes) {
    platform::GameObject* column = scene.createObject("LightColumn", target);
    auto* c = column->addComponent<platform::MeshRenderer>();
    c->mesh = meshes.column;
    c->color = kColumnGold;
    c->unlit = true;
    c->fogged = false;
    c->twoSided = true;  // the far side of the tube shows through the near one
    c->transparent = true;
    platform::GameObject* beacon = scene.createObject("Beacon", column);
    beacon->transform().localPosition = {0, kBeaconHeight, 0};
    auto* d = beacon->addComponent<platform::MeshRenderer>();
    d->mesh = meshes.beacon;
    d->color = kColumnGold;
    d->unlit = true;
    d->fogged = false;
    platform::GameObject* ring = scene.createObject("LightRing", target);
    ring->transform().localPosition = {0, 0.08f, 0};
    auto* r = ring->addComponent<platform::MeshRenderer>();
    r->mesh = meshes.ring;
    r->color = kRingGold;
    r->unlit = true;
    r->fogged = false;
    auto* pulse = column->addComponent<TargetPulse>();
    pulse->ring = r;
    pulse->column = c;
    pulse->beacon = d;
    pulse->normalColumn = meshes.column;
    pulse->highContrastColumn = meshes.columnHighContrast;
}

}  // namespace scenes::models
