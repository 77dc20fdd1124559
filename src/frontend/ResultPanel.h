// ResultPanel: the ride's result on the level-complete panel. When a mission shows the panel it works out
// the result from the mission clock (time used, time left, stars against par), keeps a new best in the
// store and fills in the panel: who arrived, the stars, the times, and whether this was a new best.
#pragma once

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class MissionClock;
struct RideResult;

namespace platform::ui {
class Image;
class Label;
}  // namespace platform::ui

class ResultPanel : public platform::Component {
public:
    MissionClock* clock = nullptr;
    platform::ui::Label* message = nullptr;  // who arrived
    platform::ui::Label* times = nullptr;    // time used, par, time left
    platform::ui::Label* best = nullptr;     // new best, the best to beat, or why there are no stars
    std::array<platform::ui::Image*, 3> stars{};

    // Colours of a star earned and of one not earned.
    platform::Color earned = platform::Color::rgb(1.0f, 0.80f, 0.22f);
    platform::Color missed = platform::Color::rgb(0.05f, 0.07f, 0.12f, 0.55f);

    // Shown once a gameplay scene: the result is worked out and recorded as the panel appears.
    void onEnable() override;

    // The line for the passengers who arrived: the single passenger's sentence, or the group's.
    static std::string arrivedText(int passengers);
    // The line under the times: a new best (and by how much it beat `bestMs`, the best before it, if any),
    // the best to beat, or why the ride earned no stars.
    static std::string bestText(const RideResult& result, bool newBest, int bestMs);

private:
    bool shown = false;
};
