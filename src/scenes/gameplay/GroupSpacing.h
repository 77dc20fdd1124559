// GroupSpacing: keeps the walking figures of one mission from standing inside one another. Where the mission
// puts two of them closer than a body's width (a group set down side by side, a second group arriving where
// the first waits), their bodies (each figure's "Figure" child) are drawn apart in the ground plane, half the
// overlap each; the figures' own poses, which the mission scripts place and the animators walk, are left as
// they are. Runs after the animators have moved them.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
}

namespace scenes::gameplay {

class GroupSpacing : public platform::Component {
public:
    static constexpr float kApart = 0.8f;        // metres between two figures' centres at least
    std::vector<platform::GameObject*> figures;  // the walking figures, each with its body as child "Figure"

    void lateUpdate() override;
};

}  // namespace scenes::gameplay
