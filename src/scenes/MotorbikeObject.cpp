#include "scenes/MotorbikeObject.h"

#include "platform/Collider.h"
#include "platform/Scene.h"
#include "platform/bike/MotorbikeController.h"

namespace scenes {

platform::GameObject* buildMotorbike(platform::Scene& scene) {
    using namespace platform;
    GameObject* bike = scene.createObject("MotorBike");
    bike->tag = "Player";
    auto* body = bike->addComponent<RigidBody>();
    body->mass = 220;
    auto* collider = bike->addComponent<Collider>();
    collider->center = {0, 0.7f, 0};
    collider->size = {0.7f, 1.2f, 2.1f};
    bike->addComponent<MotorbikeController>();
    return bike;
}

}  // namespace scenes
