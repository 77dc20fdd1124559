// ShowDest: keeps its object visible for 4 seconds of game time after it first starts, then hides it.
#pragma once

#include "platform/Component.h"

class ShowDest : public platform::Component {
public:
    void start() override;

private:
    platform::Sequence Disable();
};
