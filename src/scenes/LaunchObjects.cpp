/*
 * Runs the ad manager and promo service builders first, then creates the LaunchServices object
 * whose start-up steps concern them.
 */
#include "scenes/LaunchObjects.h"

#include "frontend/LaunchServices.h"
#include "platform/Scene.h"
#include "scenes/AdManagerObject.h"
#include "scenes/PromoObjects.h"

namespace scenes {

void buildLaunchObjects(platform::Scene& scene) {
    addAdManager(scene);
    addPromoService(scene);
    scene.createObject("LaunchServices")->addComponent<LaunchServices>();
}

}  // namespace scenes
