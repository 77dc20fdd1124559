#include "scenes/models/Figure.h"

#include <functional>

#include "platform/Animator.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "scenes/models/FigureLimbs.h"

namespace scenes::models {

using platform::Color;
using platform::GameObject;
using platform::Mesh;
using platform::Vec3;

namespace {

constexpr Color kSkin = Color::rgb(0.93f, 0.75f, 0.6f);
constexpr Color kPants = Color::rgb(0.18f, 0.22f, 0.35f);
constexpr Color kWhite = Color::rgb(1, 1, 1);

// A limb hanging down from its pivot at the origin.
std::shared_ptr<Mesh> limb(Vec3 size, const Color& c) {
    auto m = std::make_shared<Mesh>();
    m->addBox({0, -size.y * 0.5f, 0}, size, c);
    return m;
}

GameObject* part(platform::Scene& scene, GameObject* parent, const char* name, Vec3 at,
                 const std::shared_ptr<Mesh>& mesh, const Color& color, float swing) {
    GameObject* o = scene.createObject(name, parent);
    o->transform().localPosition = at;
    o->transform().localRotation = glm::angleAxis(swing, Vec3(1, 0, 0));
    auto* r = o->addComponent<platform::MeshRenderer>();
    r->mesh = mesh;
    r->color = color;
    return o;
}

}  // namespace

FigureMeshes figureMeshes() {
    FigureMeshes f;
    f.leg = limb({0.16f, 0.88f, 0.18f}, kPants);
    f.arm = limb({0.12f, 0.6f, 0.14f}, kWhite);
    f.torso = Mesh::box({0.42f, 0.62f, 0.24f}, kWhite);
    f.head = std::make_shared<Mesh>();
    f.head->addSphere({0, 0, 0}, 0.14f, kSkin, 12);
    return f;
}

Color shirtFor(const std::string& name) {
    static constexpr Color kPalette[] = {Color::rgb(0.85f, 0.2f, 0.2f), Color::rgb(0.2f, 0.5f, 0.85f),
                                         Color::rgb(0.2f, 0.7f, 0.35f), Color::rgb(0.9f, 0.6f, 0.15f),
                                         Color::rgb(0.6f, 0.3f, 0.75f), Color::rgb(0.95f, 0.85f, 0.3f)};
    return kPalette[std::hash<std::string>{}(name) % 6];
}

void addFigure(platform::Scene& scene, GameObject* figure, const FigureMeshes& parts, const Color& shirt,
               bool seated) {
    // Seated, the hips rest on the saddle instead of standing on the ground.
    GameObject* body = scene.createObject("Figure", figure);
    body->transform().localPosition = {0, seated ? -0.12f : 0.f, 0};
    const float leg = seated ? -1.35f : 0.f, arm = seated ? -0.9f : 0.f;
    GameObject* legs[2] = {part(scene, body, "LeftLeg", {-0.1f, 0.9f, 0}, parts.leg, kWhite, leg),
                           part(scene, body, "RightLeg", {0.1f, 0.9f, 0}, parts.leg, kWhite, leg)};
    part(scene, body, "Torso", {0, 1.2f, 0}, parts.torso, shirt, 0);
    GameObject* arms[2] = {part(scene, body, "LeftArm", {-0.28f, 1.48f, 0}, parts.arm, shirt, arm),
                           part(scene, body, "RightArm", {0.28f, 1.48f, 0}, parts.arm, shirt, arm)};
    part(scene, body, "Head", {0, 1.67f, 0}, parts.head, kWhite, 0);
    if (auto* animator = figure->getComponent<platform::Animator>(); animator && !seated) {
        auto* limbs = body->addComponent<FigureLimbs>();
        limbs->animator = animator;
        std::copy(std::begin(legs), std::end(legs), limbs->legs);
        std::copy(std::begin(arms), std::end(arms), limbs->arms);
    }
}

}  // namespace scenes::models
