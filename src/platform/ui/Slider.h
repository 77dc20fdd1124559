// Slider: a horizontal bar showing a value 0..1 (the loading screens' progress bar).
#pragma once

#include <algorithm>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform::ui {

class Slider : public Component {
public:
    Color backColor = Color::rgb(0.15f, 0.15f, 0.18f);
    Color fillColor = Color::rgb(1.0f, 0.75f, 0.1f);

    float value() const { return current; }
    void setValue(float v) { current = std::clamp(v, 0.f, 1.f); }

private:
    float current = 0;
};

}  // namespace platform::ui
