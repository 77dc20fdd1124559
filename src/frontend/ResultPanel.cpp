/*
 * Fills in the level-complete panel the first time it is enabled. onEnable() turns the mission
 * clock's timing into a RideResult, offers a finished ride to BestTimes as a new best, then writes
 * the texts and star colours. The two static text builders work from their arguments alone.
 */
#include "frontend/ResultPanel.h"

#include <cstdio>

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
    if (result.assisted) return "Shown the way: no stars and no best time.";
    if (!newBest) return "Your best: " + RideResult::formatTime(bestMs);
    // A `bestMs` of 0 means there was no earlier best, so no gain can be shown. An earlier best of
    // 65000 ms against a ride of 62500 ms gives "NEW BEST! 2.5 s faster".
    if (bestMs <= 0) return "NEW BEST!";
    char faster[64];
    std::snprintf(faster, sizeof faster, "NEW BEST! %.1f s faster", (bestMs - result.timeUsedMs) / 1000.0);
    return faster;
}

void ResultPanel::onEnable() {
    if (shown) return;
    shown = true;
    const MissionTiming& timing = clock->timing;
    const RideResult result = RideResult::of(timing);
    // Read before record() runs, since bestText() compares with the best that stood before this
    // ride.
    const auto before = BestTimes::of(timing.level);
    // Only a ride that reached its last drop-off is a result to keep.
    const bool newBest = timing.finished && BestTimes::record(timing.level, result);

    message->text = arrivedText(timing.passengers);
    times->text = "Time " + RideResult::formatTime(result.timeUsedMs) + "  |  Par " +
                  RideResult::formatTime(result.par * 1000, false) + "  |  Left " +
                  RideResult::formatTime(result.timeLeftMs);
    best->text = bestText(result, newBest, before ? before->timeMs : 0);
    best->color = newBest ? earned : platform::Color::rgb(0.62f, 0.68f, 0.80f);
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        stars[i]->color = i < result.stars ? earned : missed;
}
