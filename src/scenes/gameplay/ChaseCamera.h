// ChaseCamera: keeps the gameplay camera behind and above the motorbike, easing after it on game time so that
// it stands still while the game is paused.
#pragma once

#include "platform/Component.h"

namespace platform {
class Transform;
}

namespace scenes::gameplay {

class ChaseCamera : public platform::Component {
public:
    platform::Transform* target = nullptr;
    float distance = 6.5f;   // metres behind
    float height = 2.8f;     // metres above
    float stiffness = 6.0f;  // how quickly it catches up, per second

    void start() override;
    void onEnable() override;
    void lateUpdate() override;

private:
    void snap();
};

}  // namespace scenes::gameplay
