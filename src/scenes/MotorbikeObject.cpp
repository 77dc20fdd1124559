#include "scenes/MotorbikeObject.h"

#include <cmath>
#include <utility>

#include "platform/Collider.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/ai/Autopilot.h"
#include "platform/bike/BikeSounds.h"
#include "platform/bike/MotorbikeController.h"
#include "platform/render/BlobShadow.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {

using namespace platform;

Mat4 placed(const Quat& q, const Vec3& at) {
    Mat4 m = glm::mat4_cast(q);
    m[3] = Vec4(at, 1);
    return m;
}

// A wheel centred on its axle, which runs along x (the renderer spins and steers objects named "...Wheel").
std::shared_ptr<Mesh> wheelMesh() {
    Mesh wheel;
    wheel.addCylinder({0, -0.06f, 0}, 0.33f, 0.12f, Color::rgb(0.08f, 0.08f, 0.09f), 14);
    wheel.addCylinder({0, -0.07f, 0}, 0.16f, 0.14f, Color::rgb(0.7f, 0.7f, 0.72f), 10);
    wheel.addBox({0, 0, 0}, {0.15f, 0.5f, 0.06f}, Color::rgb(0.55f, 0.55f, 0.58f));  // a spoke shows the spin
    auto m = std::make_shared<Mesh>();
    m->append(wheel, placed(eulerDegrees(0, 0, 90), {0, 0, 0}));
    return m;
}

// The turn that takes +Y onto the unit vector `dir`.
Quat fromUp(Vec3 dir) {
    Vec3 axis = glm::cross(Vec3(0, 1, 0), dir);
    float s = glm::length(axis);
    if (s < 1e-6f) return dir.y > 0 ? Quat(1, 0, 0, 0) : glm::angleAxis(3.14159265f, Vec3(1, 0, 0));
    return glm::angleAxis(std::atan2(s, dir.y), axis / s);
}

// Parts along a segment, turned from +Y: a box from a to b of the given cross-section.
void segment(Mesh& m, Vec3 a, Vec3 b, float w, float d, const Color& c) {
    Vec3 dir = b - a;
    float len = glm::length(dir);
    Mesh part;
    part.addBox({0, 0, 0}, {w, len, d}, c);
    m.append(part, glm::translate(Mat4(1), (a + b) * 0.5f) * glm::mat4_cast(fromUp(dir / len)));
}

// A cylinder from a to b.
void tube(Mesh& m, Vec3 a, Vec3 b, float radius, const Color& c, int segments = 10) {
    Vec3 dir = b - a;
    float len = glm::length(dir);
    Mesh part;
    part.addCylinder({0, 0, 0}, radius, len, c, segments);
    m.append(part, glm::translate(Mat4(1), a) * glm::mat4_cast(fromUp(dir / len)));
}

// The bike drawn in its own frame: +Z forward, wheels on the ground at y = 0 (axles at z = +-0.72).
std::shared_ptr<Mesh> bikeMesh() {
    auto m = std::make_shared<Mesh>();
    const Color paint = Color::rgb(0.85f, 0.12f, 0.10f), dark = Color::rgb(0.16f, 0.16f, 0.18f);
    const Color chrome = Color::rgb(0.75f, 0.76f, 0.78f), black = Color::rgb(0.06f, 0.06f, 0.07f);
    // Engine, frame and swingarm.
    m->addBox({0, 0.42f, 0.04f}, {0.30f, 0.30f, 0.44f}, dark);
    m->addBox({0, 0.50f, 0.04f}, {0.36f, 0.10f, 0.30f}, chrome);  // cylinder fins
    segment(*m, {0, 0.62f, 0.45f}, {0, 0.45f, -0.2f}, 0.08f, 0.08f, dark);
    for (float x : {-0.12f, 0.12f}) segment(*m, {x, 0.36f, -0.05f}, {x, 0.33f, -0.72f}, 0.05f, 0.07f, dark);
    // Tank (rounded by a second, tilted block), seat with a rear hump, side panels, tail with its light.
    m->addBox({0, 0.76f, 0.22f}, {0.36f, 0.2f, 0.5f}, paint);
    segment(*m, {0, 0.84f, 0.0f}, {0, 0.9f, 0.4f}, 0.30f, 0.1f, paint);
    m->addBox({0, 0.84f, -0.30f}, {0.30f, 0.09f, 0.60f}, black);
    m->addBox({0, 0.9f, -0.58f}, {0.26f, 0.08f, 0.14f}, black);
    m->addBox({0, 0.64f, -0.36f}, {0.34f, 0.18f, 0.34f}, paint);
    segment(*m, {0, 0.74f, -0.5f}, {0, 0.82f, -0.86f}, 0.22f, 0.1f, paint);
    m->addBox({0, 0.80f, -0.875f}, {0.16f, 0.06f, 0.03f}, Color::rgb(1, 0.1f, 0.08f));    // tail light
    m->addBox({0, 0.62f, -0.86f}, {0.2f, 0.13f, 0.02f}, Color::rgb(0.95f, 0.85f, 0.2f));  // number plate
    // Fenders over both wheels.
    segment(*m, {0, 0.72f, 0.52f}, {0, 0.62f, 0.98f}, 0.14f, 0.03f, paint);
    segment(*m, {0, 0.70f, -0.55f}, {0, 0.64f, -0.95f}, 0.16f, 0.03f, paint);
    // Fork legs from the front axle up to the yoke, raked back; the headlight and bars on top.
    for (float x : {-0.09f, 0.09f}) tube(*m, {x, 0.33f, 0.72f}, {x, 1.0f, 0.56f}, 0.026f, chrome, 8);
    m->addBox({0, 0.96f, 0.60f}, {0.26f, 0.06f, 0.10f}, dark);
    m->addBox({0, 0.92f, 0.68f}, {0.20f, 0.18f, 0.10f}, dark);
    m->addBox({0, 0.92f, 0.735f}, {0.15f, 0.13f, 0.02f}, Color::rgb(1.0f, 0.97f, 0.75f));  // headlight
    tube(*m, {0.36f, 1.04f, 0.5f}, {-0.36f, 1.04f, 0.5f}, 0.018f, dark, 6);
    for (float x : {-0.31f, 0.31f}) {
        tube(*m, Vec3(x * 1.06f, 1.04f, 0.5f), Vec3(x * 1.06f + (x > 0 ? 0.07f : -0.07f), 1.04f, 0.5f),
             0.028f, black, 6);
        tube(*m, {x * 0.8f, 1.04f, 0.52f}, {x * 0.9f, 1.22f, 0.5f}, 0.01f, dark, 4);
        m->addBox({x * 0.9f, 1.24f, 0.5f}, {0.1f, 0.06f, 0.02f}, chrome);  // mirror
    }
    // Exhaust down the right side to under the tail; footpegs.
    tube(*m, {0.1f, 0.36f, 0.2f}, {0.2f, 0.32f, -0.1f}, 0.035f, chrome, 8);
    tube(*m, {0.2f, 0.32f, -0.1f}, {0.21f, 0.42f, -0.85f}, 0.05f, chrome, 10);
    m->addBox({0.21f, 0.42f, -0.86f}, {0.07f, 0.07f, 0.02f}, black);
    for (float x : {-0.22f, 0.22f}) m->addBox({x, 0.36f, 0.0f}, {0.12f, 0.03f, 0.05f}, dark);

    // The rider in a taxi rider's green jacket: leaning in, hands on the grips, boots on the pegs, a
    // full-face helmet.
    const Color jacket = Color::rgb(0.10f, 0.55f, 0.30f), jeans = Color::rgb(0.2f, 0.22f, 0.32f);
    segment(*m, {0, 0.98f, -0.22f}, {0, 1.52f, -0.06f}, 0.42f, 0.26f, jacket);
    m->addBox({0, 1.0f, -0.24f}, {0.40f, 0.14f, 0.28f}, jeans);
    for (float s : {-1.f, 1.f}) {
        Vec3 hip(0.13f * s, 0.95f, -0.2f), knee(0.21f * s, 0.86f, 0.2f), peg(0.22f * s, 0.42f, 0.02f);
        segment(*m, hip, knee, 0.15f, 0.16f, jeans);
        segment(*m, knee, peg + Vec3(0, 0.06f, 0), 0.13f, 0.14f, jeans);
        m->addBox(peg + Vec3(0, 0.05f, 0.05f), {0.13f, 0.1f, 0.24f}, black);  // boot
        Vec3 shoulder(0.23f * s, 1.45f, -0.06f), elbow(0.27f * s, 1.24f, 0.22f),
            grip(0.31f * s, 1.05f, 0.48f);
        segment(*m, shoulder, elbow, 0.11f, 0.11f, jacket);
        segment(*m, elbow, grip, 0.1f, 0.1f, jacket);
        m->addBox(grip, {0.1f, 0.09f, 0.11f}, black);  // glove
    }
    m->addBox({0, 1.58f, -0.04f}, {0.12f, 0.08f, 0.12f}, Color::rgb(0.9f, 0.72f, 0.58f));  // neck
    m->addSphere({0, 1.74f, -0.02f}, 0.17f, Color::rgb(0.15f, 0.15f, 0.7f), 14);           // helmet
    m->addBox({0, 1.73f, 0.12f}, {0.22f, 0.09f, 0.08f}, Color::rgb(0.08f, 0.1f, 0.14f));   // visor
    m->addBox({0, 1.9f, -0.02f}, {0.05f, 0.04f, 0.3f}, Color::rgb(0.95f, 0.95f, 0.95f));   // stripe
    return m;
}

}  // namespace

platform::GameObject* buildMotorbike(platform::Scene& scene) {
    GameObject* bike = scene.createObject("MotorBike");
    bike->tag = "Player";
    auto* body = bike->addComponent<RigidBody>();
    body->mass = 220;
    auto* collider = bike->addComponent<Collider>();
    collider->center = {0, 0.55f, 0};
    collider->size = {0.7f, 1.1f, 2.0f};
    auto* kit = bike->addComponent<MotorbikeController>();
    bike->addComponent<Autopilot>()->targetTag = kTargetTag;
    BikeSounds::attach(*bike);
    // Under the bike and its riders, stretched along the wheelbase.
    auto* shadow = bike->addComponent<platform::render::BlobShadow>();
    shadow->radius = 0.55f;
    shadow->length = 1.2f;
    shadow->darkness = 0.65f;

    // The controller leans "Body" into turns; the physics body itself stays upright.
    GameObject* visual = scene.createObject("Body", bike);
    kit->body = visual;
    visual->addComponent<MeshRenderer>()->mesh = bikeMesh();
    auto wheel = wheelMesh();
    for (auto [name, z, part] : {std::tuple{"FrontWheel", 0.72f, &kit->frontWheel},
                                 std::tuple{"RearWheel", -0.72f, &kit->rearWheel}}) {
        GameObject* w = scene.createObject(name, visual);
        *part = w;
        w->transform().localPosition = {0, 0.33f, z};
        w->addComponent<MeshRenderer>()->mesh = wheel;
    }
    return bike;
}

}  // namespace scenes
