/*
 * Shows the motorbike's speed as a whole number on a HUD panel. addSpeedometer builds the panel
 * and its two labels, then hands the component the bike's controller and the number's label;
 * update reads both each frame.
 */
#include "scenes/gameplay/Speedometer.h"

#include <cmath>
#include <string>

#include "platform/bike/MotorbikeController.h"
#include "scenes/UiBuilder.h"

namespace scenes::gameplay {

int Speedometer::kmh(float metresPerSecond) {
    // The sign is dropped before rounding to the nearest whole number: 10 m/s reads 36, and -2.5
    // m/s reads 9.
    return int(std::lround(std::abs(metresPerSecond) * 3.6f));
}

void Speedometer::update() {
    platform::MotorbikeController* b = bike.get();
    // Until addSpeedometer has filled both fields, or once the bike reference yields null, the
    // label keeps its last text.
    if (!b || !value) return;
    std::string text = std::to_string(kmh(b->forwardSpeed()));
    if (value->text != text) value->text = text;
}

Speedometer* addSpeedometer(platform::Scene& scene, platform::GameObject* parent,
                            platform::GameObject* bike) {
    using namespace ui;
    // Above the minimap (340 square, 30 in from the bottom-left corner), as wide as it.
    GameObject* box = panel(scene, parent, "Speedometer", kBottomLeft, {30, -390}, {340, 96},
                            Color::rgb(0, 0, 0, 0.55f), 20);
    box->getComponent<platform::ui::Image>()->raycastTarget = false;
    platform::ui::Label* value = label(scene, box, "SpeedValue", "0", kLeft, {20, 0}, {180, 96}, 64);
    value->bold = true;
    value->alignment = platform::ui::Align::Right;
    label(scene, box, "SpeedUnit", "km/h", kRight, {-16, 6}, {110, 96}, 36, Color::rgb(1, 1, 1, 0.75f))
        ->alignment = platform::ui::Align::Left;
    auto* s = box->addComponent<Speedometer>();
    s->bike = bike->getComponent<platform::MotorbikeController>();
    s->value = value;
    return s;
}

}  // namespace scenes::gameplay
