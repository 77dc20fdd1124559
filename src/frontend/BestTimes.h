// BestTimes: each mission's best ride, kept in the preference store under "pillion.best.<N>.time" (int,
// milliseconds) and "pillion.best.<N>.stars" (int, 0..3), N the level number. A mission never finished
// without help has neither key. The complete panel records a ride; the level selection shows the bests.
#pragma once

#include <optional>
#include <string>

struct RideResult;

class BestTimes {
public:
    struct Best {
        int timeMs = 0;
        int stars = 0;
    };

    // The stored best of `level`; none when there is none (or the stored time is no time).
    static std::optional<Best> of(int level);
    // Keeps `result` of `level`: a ride that counts for a best and beats the stored time (or is the first)
    // becomes the best; the stars kept are the most any such ride earned. True for a new best time.
    static bool record(int level, const RideResult& result);

    static std::string timeKey(int level);
    static std::string starsKey(int level);
};
