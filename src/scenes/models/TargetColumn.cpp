#include "scenes/models/TargetColumn.h"

#include <cmath>

#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "scenes/models/TargetPulse.h"

namespace scenes::models {

using platform::Color;
using platform::Mesh;
using platform::Vec3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr Color kGold = Color::rgb(1.0f, 0.82f, 0.2f);
constexpr Color kRingGold = Color::rgb(1.0f, 0.9f, 0.3f, 0.6f);

// An open tube of light, fading out towards its top.
std::shared_ptr<Mesh> columnMesh(float radius, float height) {
    auto m = std::make_shared<Mesh>();
    const int seg = 20;
    for (int i = 0; i <= seg; ++i) {
        float a = 2.f * kPi * float(i) / seg;
        Vec3 n{std::cos(a), 0, std::sin(a)};
        m->positions.push_back(n * radius);
        m->positions.push_back(n * radius + Vec3(0, height, 0));
        m->normals.push_back(n);
        m->normals.push_back(n);
        m->colors.push_back({1, 1, 1, 0.65f});
        m->colors.push_back({1, 1, 1, 0.1f});
    }
    for (int i = 0; i < seg; ++i) {
        std::uint32_t a = 2 * i;
        for (std::uint32_t k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) m->indices.push_back(k);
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

}  // namespace

TargetColumnMeshes targetColumnMeshes() {
    return {columnMesh(2.2f, kColumnHeight), ringMesh()};
}

void addTargetColumn(platform::Scene& scene, platform::GameObject* target, const TargetColumnMeshes& meshes) {
    platform::GameObject* column = scene.createObject("LightColumn", target);
    auto* c = column->addComponent<platform::MeshRenderer>();
    c->mesh = meshes.column;
    c->color = kGold;
    c->unlit = true;
    c->fogged = false;
    c->twoSided = true;  // the far side of the tube shows through the near one
    c->transparent = true;
    platform::GameObject* ring = scene.createObject("LightRing", target);
    ring->transform().localPosition = {0, 0.08f, 0};
    auto* r = ring->addComponent<platform::MeshRenderer>();
    r->mesh = meshes.ring;
    r->color = kRingGold;
    r->unlit = true;
    r->fogged = false;
    column->addComponent<TargetPulse>()->ring = r;
}

}  // namespace scenes::models
