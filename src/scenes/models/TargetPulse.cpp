#include "scenes/models/TargetPulse.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Time.h"

namespace scenes::models {

void TargetPulse::update() {
    if (!ring) return;
    const float pulse = 0.5f + 0.5f * float(std::sin(platform::Time::unscaledTime() * 3.0));
    const float r = 2.2f + 0.3f * pulse;
    ring->transform().localScale = {r, 1, r};
    ring->color.a = 0.6f + 0.4f * pulse;
}

}  // namespace scenes::models
