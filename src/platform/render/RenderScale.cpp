#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace platform::render {

namespace {
constexpr double kBudgetMs = 1000.0 / 60;
constexpr double kAimMs = kBudgetMs * 0.85;  // leave room for the frame-to-frame jitter
}  // namespace

RenderScale::RenderScale(int percent) : isAdaptive(percent == 0) {
    scale = shown = isAdaptive ? kAdaptiveStart : std::clamp(float(percent) / 100.f, kMin, kMax);
}

void RenderScale::frameTook(double busyMs) {
    if (!isAdaptive || !(busyMs >= 0)) return;
    average = frames++ ? average * 0.8 + busyMs * 0.2 : busyMs;
    if (frames < 4) return;
    if (average > kBudgetMs) {
        // Pixels cost by area: the square root of the overrun, a step at a time.
        scale *= float(std::max(0.9, std::sqrt(kAimMs / average)));
    } else if (average < kAimMs * 0.75) {
        scale += 0.01f;
    }
    scale = std::clamp(scale, kMin, kMax);
    // Steps of 5 %, at most one every 8 frames, so that one slow frame does not shake the picture.
    float wanted = std::clamp(std::round(scale * 20.f) / 20.f, kMin, kMax);
    if (++sinceStep >= 8 && wanted != shown) {
        shown += wanted > shown ? 0.05f : -0.05f;
        shown = std::clamp(std::round(shown * 20.f) / 20.f, kMin, kMax);
        sinceStep = 0;
    }
}

}  // namespace platform::render
