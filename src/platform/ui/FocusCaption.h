// FocusCaption: a label that reads out what the focused button says of itself (Button::describe) while the
// keyboard or gamepad focus ring is shown, and its own text otherwise. Put it on an object with a Label.
#pragma once

#include <string>

#include "platform/Component.h"

namespace platform::ui {

class FocusCaption : public Component {
public:
    void start() override;
    void update() override;

private:
    std::string idle;  // the label's own text, shown while the focused button has nothing to say
};

}  // namespace platform::ui
