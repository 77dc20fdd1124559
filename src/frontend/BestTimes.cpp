/*
 * Stores the best time and the most stars per level under separate keys; record compares a ride
 * with what of reads back, then writes only what improved.
 */
#include "frontend/BestTimes.h"

#include <algorithm>

#include "mission/RideResult.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"

namespace {
constexpr int kMostStars = 3;
}

std::string BestTimes::timeKey(int level) {
    return "pillion.best." + std::to_string(level) + ".time";
}

std::string BestTimes::starsKey(int level) {
    return "pillion.best." + std::to_string(level) + ".stars";
}

std::optional<BestTimes::Best> BestTimes::of(int level) {
    const auto& prefs = *platform::services().prefs;
    const int time = prefs.getInt(timeKey(level));
    // The store is a file on the player's disk: a time of nothing, or stars out of range, are read safely.
    if (time <= 0) return std::nullopt;
    return Best{time, std::clamp(prefs.getInt(starsKey(level)), 0, kMostStars)};
}

bool BestTimes::record(int level, const RideResult& result) {
    if (!result.countsForBest() || result.timeUsedMs <= 0) return false;
    auto& prefs = *platform::services().prefs;
    const std::optional<Best> best = of(level);
    // Time and stars are judged apart: with 90000 ms and 3 stars stored, a ride of 80000 ms with 2
    // stars replaces the time, keeps the 3 stars and returns true.
    const bool faster = !best || result.timeUsedMs < best->timeMs;
    if (faster) prefs.setInt(timeKey(level), result.timeUsedMs);
    if (!best || result.stars > best->stars) prefs.setInt(starsKey(level), result.stars);
    return faster;
}
