// TargetPulse: keeps a target's marks alive: breathes its ground ring in size and strength and turns its
// diamond, on real time so they move during the briefing too (the diamond holds still under reduced motion),
// and shows its column in the high-contrast bands while that option is on.
#pragma once

#include <memory>

#include "platform/Component.h"

namespace platform {
class MeshRenderer;
struct Mesh;
}  // namespace platform

namespace scenes::models {

class TargetPulse : public platform::Component {
public:
    platform::MeshRenderer* ring = nullptr;
    platform::MeshRenderer* column = nullptr;
    platform::MeshRenderer* beacon = nullptr;
    std::shared_ptr<platform::Mesh> normalColumn, highContrastColumn;

    void update() override;
};

}  // namespace scenes::models
