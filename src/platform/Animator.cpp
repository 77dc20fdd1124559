#include "platform/Animator.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace platform {

namespace {
constexpr float kStrideLength = 0.7f;  // metres per full swing of the legs
constexpr float kPi = 3.14159265f;
}  // namespace

void Animator::setTrigger(const std::string& name) {
    triggers.insert(name);
}

void Animator::resetTrigger(const std::string& name) {
    triggers.erase(name);
}

void Animator::update() {
    if (triggers.erase("Walking")) {
        // A new walk restarts from wherever the figure now stands.
        walkLeft = walkDistance;
        ++walks;
    }
    if (walkLeft <= 0) return;
    const float step = std::min(walkLeft, walkSpeed * Time::deltaTime());
    if (step <= 0) return;
    Transform& t = transform();
    t.setPosition(t.position() + t.forward() * step);
    walkLeft -= step;
    cycle += 2 * kPi * step / kStrideLength;
    if (walkLeft <= 1e-5f) walkLeft = 0;
}

}  // namespace platform
