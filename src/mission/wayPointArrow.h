// wayPointArrow: turns the 3D arrow that rides with the motorbike towards the active task target (the active
// object tagged "Destination"; with several, the last one found).
#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {
class GameObject;
}

class wayPointArrow : public platform::Component {
public:
    void start() override;
    void update() override;

private:
    std::vector<platform::GameObject*> Destinations;
};
