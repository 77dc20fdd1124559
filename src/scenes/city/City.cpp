#include "scenes/city/City.h"

#include "platform/Collider.h"
#include "platform/Scene.h"

namespace scenes::city {

void build(platform::Scene& scene) {
    using namespace platform;
    GameObject* ground = scene.createObject("CityGround");
    ground->transform().localPosition = {0, 9214.5f - 0.5f, 0};
    auto* c = ground->addComponent<Collider>();
    c->size = {4000, 1, 4000};
}

}  // namespace scenes::city
