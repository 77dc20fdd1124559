#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"
#include "scenes/city/City.h"

namespace scenes {

void buildGameplay(platform::Scene& scene) {
    city::build(scene);
    using namespace ui;
    GameObject* root = canvas(scene, "Canvas");
    label(scene, root, "Title", "CITY", kTop, {0, 100}, {1200, 120}, 80);
}

}  // namespace scenes
