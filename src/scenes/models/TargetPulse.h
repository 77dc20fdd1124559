// TargetPulse: breathes a target's ground ring in size and strength, on real time so it pulses during the
// briefing too.
#pragma once

#include "platform/Component.h"

namespace platform {
class MeshRenderer;
}

namespace scenes::models {

class TargetPulse : public platform::Component {
public:
    platform::MeshRenderer* ring = nullptr;

    void update() override;
};

}  // namespace scenes::models
