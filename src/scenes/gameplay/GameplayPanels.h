// The gameplay scene's panels furnished by the front end: briefing, pause, fail with the continue offer,
// message panels, rate request, level complete, the two loading screens, and the pause button on the HUD.
#pragma once

namespace platform {
class Scene;
}

namespace scenes {

// Furnishes the panels the gameplay builder created as plain objects (found by name) with their look, their
// buttons and the front-end components. Call after the panels, the motorbike and the music exist.
void buildGameplayPanels(platform::Scene& scene);

}  // namespace scenes
