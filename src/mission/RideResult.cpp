/*
 * Converts the clock's seconds to whole milliseconds once, then grades and formats only integers.
 * of() feeds the rounded time to starsFor(), so the stars agree with the stored timeUsedMs.
 */
#include "mission/RideResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mission/MissionClock.h"

namespace {
int toMs(double seconds) {
    // Negative input counts as 0, and rounding goes to the nearest millisecond: 1.2346 s gives
    // 1235.
    return static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
}
}  // namespace

RideResult RideResult::of(const MissionTiming& timing) {
    RideResult r;
    r.timeUsedMs = toMs(timing.elapsed);
    r.timeLeftMs = toMs(timing.timeLeft);
    r.par = timing.par;
    r.assisted = timing.assisted;
    r.stars = starsFor(r.timeUsedMs, r.par, r.assisted);
    return r;
}

int RideResult::starsFor(int timeMs, int parSeconds, bool assisted) {
    if (assisted || parSeconds <= 0) return 0;
    // In whole milliseconds, so a ride exactly on a boundary lands on the kinder side of it.
    const long long par = parSeconds;
    // For a par of 35 the limits are 35000, 43750 and 52500 ms; 52501 earns nothing.
    if (timeMs <= par * 1000) return 3;
    if (timeMs <= par * 1250) return 2;
    if (timeMs <= par * 1500) return 1;
    return 0;
}

int RideResult::parFor(double seconds) {
    // 172 s gives ceil(34.4) = 35, so 175; an exact 170 stays 170.
    return 5 * static_cast<int>(std::ceil(seconds / 5.0));
}

int RideResult::parLegFor(double seconds) {
    return static_cast<int>(std::ceil(seconds));
}

std::string RideResult::formatTime(int ms, bool tenths) {
    // 65399 ms becomes 653 tenths, which prints as 1:05.3.
    const int t = std::max(0, ms) / 100;
    char out[32];
    if (tenths)
        std::snprintf(out, sizeof out, "%d:%02d.%d", t / 600, t / 10 % 60, t % 10);
    else
        std::snprintf(out, sizeof out, "%d:%02d", t / 600, t / 10 % 60);
    return out;
}
