#include "frontend/ResultPanel.h"

#include "frontend/BestTimes.h"
#include "mission/MissionClock.h"
#include "mission/RideResult.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

std::string ResultPanel::arrivedText(int passengers) {
    if (passengers <= 1) return "Your passenger arrived safe and sound.";
    if (passengers == 2) return "Both your passengers arrived safe and sound.";
    return "All " + std::to_string(passengers) + " of your passengers arrived safe and sound.";
}

std::string ResultPanel::bestText(const RideResult& result, bool newBest, int bestMs) {
    if (result.assisted) return "You were shown the way: no stars and no best time this ride.";
    if (newBest) return "NEW BEST!";
    return "Your best: " + RideResult::formatTime(bestMs);
}

void ResultPanel::onEnable() {
    if (shown) return;
    shown = true;
    const MissionTiming& timing = clock->timing;
    const RideResult result = RideResult::of(timing);
    // Only a ride that reached its last drop-off is a result to keep.
    const bool newBest = timing.finished && BestTimes::record(timing.level, result);
    const auto stored = BestTimes::of(timing.level);

    message->text = arrivedText(timing.passengers);
    times->text = "Time " + RideResult::formatTime(result.timeUsedMs) + "  |  Par " +
                  RideResult::formatTime(result.par * 1000, false) + "  |  Left " +
                  RideResult::formatTime(result.timeLeftMs);
    best->text = bestText(result, newBest, stored ? stored->timeMs : 0);
    best->color = newBest ? earned : platform::Color::rgb(0.62f, 0.68f, 0.80f);
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        stars[i]->color = i < result.stars ? earned : missed;
}
