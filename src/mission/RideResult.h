// RideResult: what a finished mission earned — the time used and the time left, and stars against the
// mission's par — worked out from the mission clock. It keeps no state; the complete panel shows it and the
// best-time store keeps the best of them.
//
// Stars: three for a ride within par, two within 1.25 × par, one within 1.5 × par, none beyond. A ride the
// autopilot helped with ("show me the way") earns none and is no best, however fast.
#pragma once

#include <string>

struct MissionTiming;

struct RideResult {
    int timeUsedMs = 0;  // the game time from the briefing's OK to the last task
    int timeLeftMs = 0;  // the countdown then
    int par = 0;         // seconds
    int stars = 0;       // 0..3
    bool assisted = false;

    // A ride that may become the mission's best time.
    bool countsForBest() const { return !assisted; }

    static RideResult of(const MissionTiming& timing);
    // Stars for a ride of `timeMs` against a par of `parSeconds`; none when assisted or without a par.
    static int starsFor(int timeMs, int parSeconds, bool assisted);
    // The par a ride of `seconds` by the autopilot sets: rounded up to whole 5 s.
    static int parFor(double seconds);
    // The par leg time a leg of `seconds` by the autopilot sets: rounded up to the whole second.
    static int parLegFor(double seconds);
    // A time as the rider reads it: "1:05.3" (minutes, seconds, tenths cut off; negative as 0), or "1:05"
    // without the tenths.
    static std::string formatTime(int ms, bool tenths = true);
};
