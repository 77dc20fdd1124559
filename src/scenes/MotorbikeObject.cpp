#include "scenes/MotorbikeObject.h"

#include <utility>

#include "platform/Collider.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/ai/Autopilot.h"
#include "platform/bike/BikeSounds.h"
#include "platform/bike/MotorbikeController.h"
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

// The bike drawn in its own frame: +Z forward, wheels on the ground at y = 0.
std::shared_ptr<Mesh> bikeMesh() {
    auto m = std::make_shared<Mesh>();
    Color paint = Color::rgb(0.85f, 0.12f, 0.10f);
    m->addBox({0, 0.62f, 0.05f}, {0.36f, 0.34f, 0.95f}, paint);  // tank and engine
    m->addBox({0, 0.45f, 0.0f}, {0.30f, 0.22f, 0.5f}, Color::rgb(0.25f, 0.25f, 0.27f));
    m->addBox({0, 0.84f, -0.38f}, {0.34f, 0.10f, 0.75f}, Color::rgb(0.1f, 0.1f, 0.1f));   // seat
    m->addBox({0, 0.66f, -0.78f}, {0.30f, 0.12f, 0.30f}, paint);                          // tail
    m->addBox({0, 0.62f, 0.62f}, {0.08f, 0.55f, 0.08f}, Color::rgb(0.6f, 0.6f, 0.62f));   // fork
    m->addBox({0, 1.0f, 0.52f}, {0.70f, 0.05f, 0.05f}, Color::rgb(0.15f, 0.15f, 0.15f));  // handlebar
    m->addBox({0, 0.95f, 0.66f}, {0.22f, 0.16f, 0.10f}, Color::rgb(1.0f, 0.95f, 0.7f));   // headlight
    // The rider.
    Color jacket = Color::rgb(0.95f, 0.80f, 0.10f);
    m->addBox({0, 1.25f, -0.18f}, {0.42f, 0.62f, 0.28f}, jacket);
    m->addSphere({0, 1.70f, -0.12f}, 0.16f, Color::rgb(0.15f, 0.15f, 0.7f), 10);  // helmet
    m->addBox({0.2f, 1.2f, 0.18f}, {0.09f, 0.09f, 0.55f}, jacket);
    m->addBox({-0.2f, 1.2f, 0.18f}, {0.09f, 0.09f, 0.55f}, jacket);
    m->addBox({0.16f, 0.75f, -0.1f}, {0.12f, 0.45f, 0.12f}, Color::rgb(0.2f, 0.2f, 0.3f));
    m->addBox({-0.16f, 0.75f, -0.1f}, {0.12f, 0.45f, 0.12f}, Color::rgb(0.2f, 0.2f, 0.3f));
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
