// FigureLimbs: swings a walking figure's arms and legs from its Animator's stride, after the animator has
// moved it (lateUpdate). The limbs are child objects turning about their shoulder and hip pivots.
#pragma once

#include "platform/Component.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace scenes::models {

class FigureLimbs : public platform::Component {
public:
    platform::Animator* animator = nullptr;
    platform::GameObject* legs[2] = {nullptr, nullptr};  // left, right
    platform::GameObject* arms[2] = {nullptr, nullptr};

    void lateUpdate() override;
};

}  // namespace scenes::models
