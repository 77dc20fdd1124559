#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace scenes {

void buildMainMenu(platform::Scene& scene) {
    using namespace ui;
    GameObject* root = canvas(scene, "Canvas");
    panel(scene, root, "Background", kCenter, {0, 0}, {1920, 1080}, Color::rgb(0.12f, 0.16f, 0.24f), 0)
        ->getComponent<platform::ui::RectTransform>()
        ->fill();
    label(scene, root, "Title", "PILLION", kTop, {0, 160}, {1200, 160}, 120, Color::rgb(1.0f, 0.8f, 0.2f));
}

}  // namespace scenes
