// The objects a launch needs that the main menu would otherwise create: the ad manager and the promo service
// (both long-lived, built by the menu's own builders) and the menu's start-up steps for them
// (LaunchServices). A run that starts in a mission builds them into its first scene, ahead of its content.
#pragma once

namespace platform {
class Scene;
}

namespace scenes {

void buildLaunchObjects(platform::Scene& scene);

}  // namespace scenes
