#include "scenes/models/TargetPulse.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/Time.h"
#include "scenes/models/TargetColumn.h"

namespace scenes::models {

void TargetPulse::update() {
    const double t = platform::Time::unscaledTime();
    const platform::Accessibility& look = platform::engine().accessibility();
    if (ring) {
        const float pulse = 0.5f + 0.5f * float(std::sin(t * 3.0));
        const float r = 2.2f + 0.3f * pulse;
        ring->transform().localScale = {r, 1, r};
        ring->color.a = 0.6f + 0.4f * pulse;
    }
    if (beacon && !look.reducedMotion)
        beacon->transform().localRotation = platform::yawDegrees(float(t) * 60);
    if (column && highContrastColumn && normalColumn) {
        column->mesh = look.highContrast ? highContrastColumn : normalColumn;
        column->color = look.highContrast ? kColumnHighContrast : kColumnGold;
        if (beacon) beacon->color = column->color;
    }
}

}  // namespace scenes::models
