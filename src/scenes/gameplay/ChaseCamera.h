// ChaseCamera: keeps the gameplay camera behind and above the motorbike, easing after it on game time so that
// it stands still while the game is paused. A spring arm keeps it out of the city: a sphere the size of the
// near plane is cast from above the bike to where the camera wants to be against the static colliders, the
// arm shortens at once to stop short of a hit and lengthens again smoothly. Thin posts (lamp posts, trunks)
// would make the arm jump as they pass, so the cast goes through them and the camera is pushed aside round
// them instead.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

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

    static constexpr float kPivotHeight = 1.5f;  // the arm starts this high above the bike
    static constexpr float kProbeRadius = 0.5f;  // clears the corners of a 0.3 m near plane
    static constexpr float kThinPost = 0.5f;     // posts thinner than this do not shorten the arm
    static constexpr float kMinArm = 0.6f;
    static constexpr float kArmGrowth = 3.0f;  // per second, the rate at which a shortened arm eases out

    // The arm's current length and the length the camera would have unobstructed.
    float armLength() const { return arm; }
    float freeLength() const { return free; }

    void start() override;
    void onEnable() override;
    void lateUpdate() override;

private:
    void snap();
    void place(float dt, bool immediate);

    platform::Vec3 boomEnd{0, 0, 0};  // where the camera eases to, unobstructed
    float arm = 0, free = 0;
};

}  // namespace scenes::gameplay
