// Label: a line or block of text on the UI.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform::ui {

enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Label : public Component {
public:
    std::string text;
    float fontSize = 40;  // reference pixels
    Color color = Color::rgb(1, 1, 1);
    Align alignment = Align::Center;
    bool bold = false;
};

// A distance as the guides write it: "8 m", "85 m", "240 m", "1250 m" (whole metres up to 100, then to the
// nearest 10).
inline std::string metresText(float distance) {
    long m = std::lround(std::max(0.f, distance));
    if (m > 100) m = (m + 5) / 10 * 10;
    return std::to_string(m) + " m";
}

}  // namespace platform::ui
