// Colour checks on read-back pictures and screenshots: averages and counts over rectangles, with tolerances.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Math.h"
#include "platform/ui/Picture.h"

namespace pixelcheck {

struct Box {
    int x, y, w, h;  // pixels, from the top-left
};

inline platform::Vec3 at(const platform::ui::Pixels& p, int x, int y) {
    const std::uint8_t* c = &p.rgba[(size_t(y) * p.width + x) * 4];
    return {float(c[0]), float(c[1]), float(c[2])};
}

// Mean RGB (0..255) over a box, clipped to the picture.
inline platform::Vec3 average(const platform::ui::Pixels& p, Box b) {
    platform::Vec3 sum(0);
    long n = 0;
    for (int y = std::max(0, b.y); y < std::min(p.height, b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(p.width, b.x + b.w); ++x, ++n) sum += at(p, x, y);
    return n ? sum / float(n) : sum;
}

// Pixels in a box within `tolerance` (per channel) of a colour.
inline int count(const platform::ui::Pixels& p, Box b, platform::Vec3 color, float tolerance) {
    int n = 0;
    for (int y = std::max(0, b.y); y < std::min(p.height, b.y + b.h); ++y)
        for (int x = std::max(0, b.x); x < std::min(p.width, b.x + b.w); ++x) {
            platform::Vec3 d = glm::abs(at(p, x, y) - color);
            if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) ++n;
        }
    return n;
}

inline bool near(platform::Vec3 a, platform::Vec3 b, float tolerance) {
    platform::Vec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

}  // namespace pixelcheck
