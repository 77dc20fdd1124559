/*
 * Builds simple people out of boxes and spheres. figureMeshes makes the body shapes, meant to be
 * shared between figures; outfitFor derives colours from a name; addFigure assembles both into
 * child objects under a given figure, either standing or seated on a bike. Shapes are mostly white
 * so that each part's renderer colour can dye them, and limbs are modelled hanging from their
 * joint so that turning the object swings the limb.
 */
#include "scenes/models/Figure.h"

#include <functional>

#include "platform/Animator.h"
#include "platform/Mesh.h"
#include "platform/Scene.h"
#include "platform/render/BlobShadow.h"
#include "scenes/models/FigureLimbs.h"

namespace scenes::models {

using platform::Color;
using platform::GameObject;
using platform::Mesh;
using platform::Vec3;

namespace {

constexpr Color kWhite = Color::rgb(1, 1, 1);
constexpr Color kShoe = Color::rgb(0.12f, 0.11f, 0.10f);
constexpr Color kVisor = Color::rgb(0.10f, 0.12f, 0.16f);

// `swing` is in radians about the part's own origin. A negative angle lifts a hanging limb
// forward, towards +Z where the nose is: the seated leg's -1.35 is about 77 degrees.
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

template <size_t N>
const Color& pick(const Color (&palette)[N], size_t hash, int salt) {
    // Each salt skips five more bits of the hash, so the choices differ from one another. With
    // hash 77, salt 0 in a palette of 8 gives entry 5, and salt 1 in a palette of 5 gives 77 >> 5
    // = 2, entry 2.
    return palette[(hash >> (salt * 5)) % N];
}

}  // namespace

FigureMeshes figureMeshes() {
    FigureMeshes f;
    // A leg hangs from the hip at the origin; its shoe stays dark whatever the trousers.
    f.leg = std::make_shared<Mesh>();
    f.leg->addBox({0, -0.41f, 0}, {0.16f, 0.82f, 0.18f}, kWhite);
    // The sole ends 0.88 below the hip; with the hip at 0.9 in addFigure, a standing figure's
    // shoes are 0.02 above its origin. Change the two together.
    f.leg->addBox({0, -0.84f, 0.04f}, {0.17f, 0.08f, 0.27f}, kShoe);
    f.arm = std::make_shared<Mesh>();
    f.arm->addBox({0, -0.3f, 0}, {0.12f, 0.6f, 0.14f}, kWhite);
    f.torso = std::make_shared<Mesh>();
    f.torso->addBox({0, 0, 0}, {0.42f, 0.62f, 0.24f}, kWhite);
    // Bridges the small gap between the torso's top, at 1.51 on the assembled figure, and the
    // bottom of the head at 1.53.
    f.torso->addBox({0, 0.34f, 0}, {0.12f, 0.08f, 0.12f}, kWhite);  // collar
    f.skirt = std::make_shared<Mesh>();
    f.skirt->addBox({0, -0.22f, 0}, {0.46f, 0.44f, 0.3f}, kWhite);
    f.head = std::make_shared<Mesh>();
    f.head->addSphere({0, 0, 0}, 0.14f, kWhite, 12);
    f.head->addBox({0, -0.01f, 0.135f}, {0.04f, 0.05f, 0.04f}, kWhite);  // nose
    // Hair: a cap over the crown and the back of the head.
    f.hair = std::make_shared<Mesh>();
    // Slightly larger than the head but shifted up and back, so its front reaches only 0.123
    // against the head's 0.14 and the face stays bare.
    f.hair->addSphere({0, 0.035f, -0.025f}, 0.148f, kWhite, 12);
    f.helmet = std::make_shared<Mesh>();
    f.helmet->addSphere({0, 0.02f, 0}, 0.175f, kWhite, 14);
    f.helmet->addBox({0, 0.0f, 0.135f}, {0.24f, 0.09f, 0.08f}, kVisor);
    return f;
}

Outfit outfitFor(const std::string& name) {
    static constexpr Color kShirts[] = {Color::rgb(0.85f, 0.2f, 0.2f),   Color::rgb(0.2f, 0.5f, 0.85f),
                                        Color::rgb(0.2f, 0.7f, 0.35f),   Color::rgb(0.9f, 0.6f, 0.15f),
                                        Color::rgb(0.6f, 0.3f, 0.75f),   Color::rgb(0.95f, 0.85f, 0.3f),
                                        Color::rgb(0.95f, 0.95f, 0.95f), Color::rgb(0.15f, 0.6f, 0.65f)};
    static constexpr Color kTrousers[] = {Color::rgb(0.18f, 0.22f, 0.35f), Color::rgb(0.12f, 0.12f, 0.13f),
                                          Color::rgb(0.55f, 0.45f, 0.32f), Color::rgb(0.35f, 0.38f, 0.42f),
                                          Color::rgb(0.45f, 0.15f, 0.2f)};
    static constexpr Color kSkins[] = {Color::rgb(0.96f, 0.80f, 0.66f), Color::rgb(0.87f, 0.66f, 0.5f),
                                       Color::rgb(0.66f, 0.46f, 0.32f), Color::rgb(0.45f, 0.3f, 0.2f)};
    static constexpr Color kHair[] = {Color::rgb(0.1f, 0.08f, 0.07f), Color::rgb(0.35f, 0.2f, 0.1f),
                                      Color::rgb(0.75f, 0.6f, 0.3f), Color::rgb(0.55f, 0.55f, 0.55f)};
    static constexpr Color kHelmets[] = {Color::rgb(0.95f, 0.95f, 0.95f), Color::rgb(0.15f, 0.15f, 0.17f),
                                         Color::rgb(0.85f, 0.15f, 0.12f), Color::rgb(0.15f, 0.35f, 0.8f)};
    // The same name gives the same outfit throughout a run. The standard doesn't promise equal
    // std::hash values between runs or libraries, so don't store the result or rely on a given
    // name's colours.
    const size_t h = std::hash<std::string>{}(name);
    Outfit o{pick(kShirts, h, 0), pick(kTrousers, h, 1), pick(kSkins, h, 2), pick(kHair, h, 3),
             pick(kHelmets, h, 4)};
    // About one name in three gets a skirt, which shows only on a standing figure.
    o.skirt = (h >> 25) % 3 == 0;
    return o;
}

void addFigure(platform::Scene& scene, GameObject* figure, const FigureMeshes& parts, const Outfit& outfit,
               bool seated) {
    // Seated, the hips rest on the saddle instead of standing on the ground.
    GameObject* body = scene.createObject("Figure", figure);
    // The ground shadow goes on the figure itself, not on the body, and only when the figure
    // stands on the ground.
    if (!seated) {
        auto* shadow = figure->addComponent<platform::render::BlobShadow>();
        shadow->radius = 0.38f;
        shadow->length = 0.32f;
        shadow->darkness = 0.55f;
    }
    body->transform().localPosition = {0, seated ? -0.12f : 0.f, 0};
    const float leg = seated ? -1.35f : 0.f, arm = seated ? -0.9f : 0.f;
    const bool skirt = outfit.skirt && !seated;
    // Under a skirt the legs are bare, and the skirt takes over the trousers' colour. A seated
    // figure wears trousers even if its outfit has a skirt.
    const Color legs = skirt ? outfit.skin : outfit.trousers;
    GameObject* legObjects[2] = {part(scene, body, "LeftLeg", {-0.1f, 0.9f, 0}, parts.leg, legs, leg),
                                 part(scene, body, "RightLeg", {0.1f, 0.9f, 0}, parts.leg, legs, leg)};
    if (skirt) part(scene, body, "Skirt", {0, 0.98f, 0}, parts.skirt, outfit.trousers, 0);
    part(scene, body, "Torso", {0, 1.2f, 0}, parts.torso, outfit.shirt, 0);
    GameObject* armObjects[2] = {
        part(scene, body, "LeftArm", {-0.28f, 1.48f, 0}, parts.arm, outfit.shirt, arm),
        part(scene, body, "RightArm", {0.28f, 1.48f, 0}, parts.arm, outfit.shirt, arm)};
    // Helmet or hair is made a child of the head, so it follows when the head moves.
    GameObject* head = part(scene, body, "Head", {0, 1.67f, 0}, parts.head, outfit.skin, 0);
    if (seated)
        part(scene, head, "Helmet", {0, 0, 0}, parts.helmet, outfit.helmet, 0);
    else
        part(scene, head, "Hair", {0, 0, 0}, parts.hair, outfit.hair, 0);
    // The Animator must already be on the figure when this is called; without one, the figure is
    // still built but its limbs stay still. Seated figures are left out so that they keep their
    // riding pose.
    if (auto* animator = figure->getComponent<platform::Animator>(); animator && !seated) {
        auto* limbs = body->addComponent<FigureLimbs>();
        limbs->animator = animator;
        std::copy(std::begin(legObjects), std::end(legObjects), limbs->legs);
        std::copy(std::begin(armObjects), std::end(armObjects), limbs->arms);
    }
}

}  // namespace scenes::models
