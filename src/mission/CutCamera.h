// CutCamera: the orbiting camera of the passenger cut-scenes. Each time the mission shows it, it takes the
// target's position as the centre, looks at it, circles it about the vertical line and zooms from 70 degrees
// to just below 25. The orbit sense is process-wide and flipped by the missions' task rows.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

class CutCamera : public platform::Component {
public:
    // Orbit sense, -1 or +1; never reset, so flips add up across tasks, missions and replays.
    static float Direction;
    static void resetProcessState();

    platform::Transform* target = nullptr;  // what the camera circles and looks at
    float speedMod = 20;                    // degrees per second of game time; also scales the zoom

    void onEnable() override;
    void start() override;
    void update() override;

    // Centre of the running orbit, read when the camera was shown.
    const platform::Vec3& orbitCentre() const { return point; }

private:
    platform::Vec3 point{0, 0, 0};
    platform::Camera* cam = nullptr;
};
