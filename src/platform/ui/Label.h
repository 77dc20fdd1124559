// Label: a line or block of text on the UI.
#pragma once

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

}  // namespace platform::ui
