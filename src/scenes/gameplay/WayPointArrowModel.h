// WayPointArrowModel: how the waypoint arrow over the motorbike is seen. wayPointArrow turns the arrow's
// object towards the active target; this component, on the arrow's model below that object, keeps the model
// pointing the same way in the ground plane but leans its face toward the camera, which looks at it from just
// above and behind: a flat arrow would be an edge-on dash, a leaning one reads at a glance. It also keeps the
// distance to the target, in metres, on a label beside the arrow on screen.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform::ui {
class Label;
class RectTransform;
}  // namespace platform::ui

namespace scenes::gameplay {

class WayPointArrowModel : public platform::Component {
public:
    float lean = 40;                                     // degrees the face leans from flat toward the camera
    std::string targetTag;                               // the tag of the task targets the arrow points at
    platform::ui::RectTransform* distanceBox = nullptr;  // placed beside the arrow on screen
    platform::ui::Label* distanceText = nullptr;

    void lateUpdate() override;

    // The model's world rotation: its +Z along `pointing` in the ground plane, its face (+Y) leant by
    // `leanDegrees` toward the horizontal direction `toCamera`, +Z kept at right angles to the face.
    static platform::Quat facing(platform::Vec3 pointing, platform::Vec3 toCamera, float leanDegrees);

private:
    void placeDistance(const platform::Vec3& arrowAt, float distance);
};

}  // namespace scenes::gameplay
