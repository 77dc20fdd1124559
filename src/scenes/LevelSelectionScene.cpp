#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace scenes {

void buildLevelSelection(platform::Scene& scene) {
    using namespace ui;
    GameObject* root = canvas(scene, "Canvas");
    label(scene, root, "Title", "SELECT LEVEL", kTop, {0, 100}, {1200, 120}, 80);
}

}  // namespace scenes
