// Animator: plays a figure's animations from named triggers. A trigger stays set until the animation it
// starts consumes it, so a trigger set on a hidden figure starts its animation once the figure is shown.
//
// The one animation the game uses is "Walking": the figure walks forward (+Z of its object) about
// `walkDistance` metres on scaled time, with `walking` set while it moves; the renderer swings the limbs from
// `walking` and `walkCycle`.
#pragma once

#include <set>
#include <string>

#include "platform/Component.h"

namespace platform {

class Animator : public Component {
public:
    float walkDistance = 3.0f;  // metres per "Walking" trigger
    float walkSpeed = 1.2f;     // metres per second of game time

    // Sets a named trigger; an unknown name stays set and does nothing, as an animation without that state.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool triggerSet(const std::string& name) const { return triggers.contains(name); }

    // True while a walk is under way (limbs swinging).
    bool walking() const { return walkLeft > 0; }
    // Phase of the stride in radians, advancing while walking; the renderer swings arms and legs by
    // sin(walkCycle).
    float walkCycle() const { return cycle; }
    // How often the walk has been started since the figure was created.
    int walksStarted() const { return walks; }

    void update() override;

private:
    std::set<std::string> triggers;
    float walkLeft = 0;
    float cycle = 0;
    int walks = 0;
};

}  // namespace platform
