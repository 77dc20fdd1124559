// Autopilot: drives the motorbike on its object to the first active object tagged `targetTag`. It plans the
// fastest route over the road network (A*, corners cost time), follows the right-hand lane with pure pursuit
// at the bike's top speed on straights, no faster than it can follow the curve it steers, slows for corners,
// steers round anything solid in its way (a parked prop, a wall corner), comes into the target briskly and
// brakes to a stop inside, re-plans when the target changes or the bike strays, and when stuck for 5 s (a
// street blocked from kerb to kerb) backs out and tries again. It drives only through the controller's
// RiderInput, like a rider.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Weak.h"

namespace platform {

class GameObject;
class MotorbikeController;

class Autopilot : public Component {
public:
    bool engaged = false;
    // Set, the rider can take over: any riding input from the player's own keys, controller or touch buttons
    // disengages it at once, and that input drives from the same frame. Input already held when it engaged
    // counts once it has been let go (the key that pressed the button that engaged it).
    bool yieldToRider = false;
    std::string targetTag;      // the tag of the objects it drives to (set by whoever builds the bike)
    float cruiseSpeed = 27.8f;  // m/s on straight roads: the bike's top speed

    static constexpr float kStuckSeconds = 5.f;
    static constexpr float kBackOutSeconds = 1.6f;

    // The lane-offset path being followed, from the bike's position when planned to the target.
    const std::vector<Vec2>& path() const { return points; }
    int replans() const { return planCount; }
    int unsticks() const { return unstickCount; }
    // How often the rider has taken over (yieldToRider).
    int takeovers() const { return takeoverCount; }
    // Target point of the current destination, if any.
    bool hasTarget() const { return targetKnown; }

    void update() override;
    void onDisable() override;

private:
    GameObject* findTarget() const;
    // The yielding check: true when the rider took the bike back this frame.
    bool riderTookOver(MotorbikeController& controller);
    Vec3 targetPoint(GameObject& target) const;
    void plan(Vec2 from, Vec2 heading, Vec2 to);
    float remainingFrom(int segment, float along) const;
    // The aim point moved sideways round anything solid between the bike and it.
    Vec2 steerRound(Vec2 pos, Vec2 aim, float dt, bool& obstacleAhead);

    std::vector<Vec2> points;
    std::vector<float> cornerSpeed;  // allowed speed at each point
    std::vector<float> arcLength;    // path length from the first point to each point
    int segment = 0;
    Weak<GameObject> target;
    Vec2 plannedGoal{0, 0};
    bool targetKnown = false;
    float stuckSeconds = 0;
    float backOutLeft = 0;
    float backOutSteer = 0;
    int planCount = 0;
    int unstickCount = 0;
    int takeoverCount = 0;
    bool wasEngaged = false;
    bool riderLetGo = false;           // the player's input has read neutral since the autopilot engaged
    float dodge = 0, dodgeTarget = 0;  // metres the aim point is moved to the right
    static constexpr float kDodgeRate = 6.f;  // metres per second the aim point slides
};

}  // namespace platform
