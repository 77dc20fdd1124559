// Speedometer: the HUD's reading of the motorbike's road speed in km/h (reversing reads as a positive speed),
// on a small panel above the minimap. Hidden with the riding controls during cut-scenes.
#pragma once

#include "platform/Component.h"
#include "platform/Weak.h"

namespace platform {
class GameObject;
class MotorbikeController;
class Scene;
namespace ui {
class Label;
}
}  // namespace platform

namespace scenes::gameplay {

class Speedometer : public platform::Component {
public:
    platform::Weak<platform::MotorbikeController> bike;
    platform::ui::Label* value = nullptr;  // the number; a second label says "km/h"

    void update() override;
    // The reading for a forward speed in metres per second: whole km/h.
    static int kmh(float metresPerSecond);
};

// Builds the panel "Speedometer" (labels "SpeedValue", "SpeedUnit") under `parent`, reading `bike`.
Speedometer* addSpeedometer(platform::Scene& scene, platform::GameObject* parent, platform::GameObject* bike);

}  // namespace scenes::gameplay
