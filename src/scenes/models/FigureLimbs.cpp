/*
 * Sets the limbs' pose afresh from one sine of the animator's walk cycle; when it isn't walking
 * the sine is zero and the limbs hang straight.
 */
#include "scenes/models/FigureLimbs.h"

#include <cmath>

#include "platform/Animator.h"
#include "platform/GameObject.h"

namespace scenes::models {

void FigureLimbs::lateUpdate() {
    if (!animator) return;
    const float swing = animator->walking() ? std::sin(animator->walkCycle()) : 0.f;
    // Each leg swings against the arm on its own side.
    const float leg[2] = {swing * 0.6f, -swing * 0.6f};
    const float arm[2] = {-swing * 0.5f, swing * 0.5f};
    for (int i = 0; i < 2; ++i) {
        // Assigned outright, so angles never accumulate; a missing limb is skipped.
        if (legs[i]) legs[i]->transform().localRotation = glm::angleAxis(leg[i], platform::Vec3(1, 0, 0));
        if (arms[i]) arms[i]->transform().localRotation = glm::angleAxis(arm[i], platform::Vec3(1, 0, 0));
    }
}

}  // namespace scenes::models
