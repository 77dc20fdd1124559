#include "scenes/models/Vehicle.h"

#include "platform/Mesh.h"

namespace scenes::models {

using platform::Color;
using platform::Mesh;
using platform::Vec3;

namespace {

constexpr Color kTyre = Color::rgb(0.08f, 0.08f, 0.09f);
constexpr Color kRim = Color::rgb(0.62f, 0.63f, 0.66f);
constexpr Color kGlass = Color::rgb(0.16f, 0.22f, 0.30f);
constexpr Color kHeadlight = Color::rgb(1.0f, 0.96f, 0.78f);
constexpr Color kTaillight = Color::rgb(0.85f, 0.08f, 0.06f);
constexpr Color kTrim = Color::rgb(0.12f, 0.12f, 0.13f);

// A wheel standing on the ground at (x, z), its axle across the vehicle.
void wheel(Mesh& m, float x, float z, float radius, float width) {
    Mesh w;
    w.addCylinder({0, -width * 0.5f, 0}, radius, width, kTyre, 10);
    w.addCylinder({0, -width * 0.5f - 0.01f, 0}, radius * 0.55f, width + 0.02f, kRim, 8);
    // The cylinder's axis (+Y) turned to +X.
    platform::Mat4 t(0);
    t[0] = {0, 1, 0, 0};
    t[1] = {-1, 0, 0, 0};
    t[2] = {0, 0, 1, 0};
    t[3] = {x, radius, z, 1};
    m.append(w, t);
}

std::shared_ptr<Mesh> car(const Color& paint) {
    auto m = std::make_shared<Mesh>();
    const float w = kCarSize.x, l = kCarSize.z;
    Color dark = Color::rgb(paint.r * 0.75f, paint.g * 0.75f, paint.b * 0.75f);
    m->addBox({0, 0.72f, 0}, {w, 0.62f, l}, paint);                            // body
    m->addBox({0, 0.36f, 0}, {w - 0.1f, 0.14f, l - 0.3f}, kTrim);              // sills
    m->addBox({0, 1.22f, -0.25f}, {w - 0.2f, 0.5f, 2.1f}, dark);               // cabin
    m->addBox({0, 1.24f, -0.25f}, {w - 0.16f, 0.36f, 1.9f}, kGlass);           // side windows
    m->addBox({0, 1.22f, 0.83f}, {w - 0.3f, 0.42f, 0.06f}, kGlass);            // windscreen
    m->addBox({0, 1.22f, -1.33f}, {w - 0.3f, 0.4f, 0.06f}, kGlass);            // rear window
    m->addBox({0, 0.55f, l * 0.5f + 0.03f}, {w - 0.2f, 0.14f, 0.08f}, kTrim);  // bumper
    m->addBox({0, 0.55f, -l * 0.5f - 0.03f}, {w - 0.2f, 0.14f, 0.08f}, kTrim);
    for (float side : {-1.f, 1.f}) {
        m->addBox({side * 0.62f, 0.8f, l * 0.5f + 0.02f}, {0.36f, 0.14f, 0.06f}, kHeadlight);
        m->addBox({side * 0.66f, 0.82f, -l * 0.5f - 0.02f}, {0.3f, 0.12f, 0.06f}, kTaillight);
        for (float z : {1.35f, -1.35f}) wheel(*m, side * (w * 0.5f - 0.12f), z, 0.34f, 0.24f);
    }
    return m;
}

std::shared_ptr<Mesh> scooter(const Color& paint, const Color& jacket) {
    auto m = std::make_shared<Mesh>();
    m->addBox({0, 0.42f, 0.05f}, {0.36f, 0.3f, 1.0f}, paint);   // body and footboard
    m->addBox({0, 0.7f, -0.3f}, {0.34f, 0.14f, 0.62f}, kTrim);  // seat
    m->addBox({0, 0.78f, 0.55f}, {0.3f, 0.62f, 0.14f}, paint);  // leg shield
    m->addBox({0, 1.12f, 0.58f}, {0.6f, 0.05f, 0.05f}, kTrim);  // handlebar
    m->addBox({0, 1.04f, 0.66f}, {0.18f, 0.12f, 0.08f}, kHeadlight);
    m->addBox({0, 0.62f, -0.66f}, {0.16f, 0.08f, 0.06f}, kTaillight);
    wheel(*m, 0, 0.62f, 0.22f, 0.12f);
    wheel(*m, 0, -0.6f, 0.22f, 0.12f);
    // The rider, sitting upright with a helmet.
    m->addBox({0, 1.22f, -0.22f}, {0.4f, 0.58f, 0.26f}, jacket);
    m->addSphere({0, 1.68f, -0.18f}, 0.16f, Color::rgb(0.9f, 0.9f, 0.92f), 8);
    for (float side : {-1.f, 1.f}) {
        m->addBox({side * 0.14f, 0.82f, 0.02f}, {0.12f, 0.12f, 0.5f},
                  Color::rgb(0.2f, 0.2f, 0.28f));                                // thigh
        m->addBox({side * 0.24f, 1.22f, 0.22f}, {0.09f, 0.09f, 0.56f}, jacket);  // arm
    }
    return m;
}

}  // namespace

VehicleMeshes vehicleMeshes() {
    static constexpr Color kPaints[] = {
        Color::rgb(0.80f, 0.12f, 0.10f), Color::rgb(0.92f, 0.92f, 0.90f), Color::rgb(0.12f, 0.28f, 0.62f),
        Color::rgb(0.15f, 0.15f, 0.16f), Color::rgb(0.95f, 0.72f, 0.08f), Color::rgb(0.55f, 0.58f, 0.60f),
        Color::rgb(0.10f, 0.45f, 0.30f),
    };
    static constexpr Color kJackets[] = {Color::rgb(0.2f, 0.5f, 0.85f), Color::rgb(0.85f, 0.35f, 0.15f),
                                         Color::rgb(0.3f, 0.3f, 0.32f)};
    VehicleMeshes v;
    for (const Color& p : kPaints) v.cars.push_back(car(p));
    for (int i = 0; i < 3; ++i) v.scooters.push_back(scooter(kPaints[(i * 3 + 2) % 7], kJackets[i]));
    return v;
}

}  // namespace scenes::models
