/*
 * Fits the object to the main camera's view at each enabling; camera changes in between don't move
 * it.
 */
#include "promo/ScaleIcons.h"

#include "platform/Camera.h"
#include "platform/Transform.h"

using namespace platform;

void ScaleIcons::onEnable() {
    Camera* camera = Camera::main();
    if (!camera) return;  // nothing to measure against yet
    float s = camera->orthographicSize;
    // An orthographic size of 5 gives a scale of 900.
    transform().localScale = {s * 180, s * 180, 1};
    Vec3 leftEdge = camera->screenToWorldPoint({0, 0, 0});
    Vec3 p = transform().position();
    transform().setPosition({leftEdge.x, p.y, p.z});
}
