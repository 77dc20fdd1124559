// SplitToast: after each drop-off, a short note at the top of the screen with the leg's time against its
// par leg time ("Leg 1 of 2: 0:42.9, 0.1 s under par", or "Drop-off: ..." for a ride of one leg). It
// watches the mission clock's legs and shows each new one for a few seconds of game time.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class MissionClock;

namespace platform {
class GameObject;
namespace ui {
class Image;
class Label;
}  // namespace ui
}  // namespace platform

class SplitToast : public platform::Component {
public:
    static constexpr float kShowSeconds = 4;

    MissionClock* clock = nullptr;
    platform::GameObject* box = nullptr;  // the toast, hidden between legs
    platform::ui::Image* background = nullptr;
    platform::ui::Label* text = nullptr;

    platform::Color underPar = platform::Color::rgb(0.10f, 0.45f, 0.24f, 0.92f);
    platform::Color overPar = platform::Color::rgb(0.62f, 0.36f, 0.06f, 0.92f);

    void start() override;
    void update() override;

    // The toast's words for leg `leg` (0-based) of `legs` ridden in `seconds` against `parSeconds`.
    static std::string legText(int leg, int legs, double seconds, int parSeconds);

private:
    size_t shownLegs = 0;
    float remaining = 0;
};
