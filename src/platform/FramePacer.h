// FramePacer: holds a loop to at most N frames a second on a schedule of deadlines one period apart. A frame
// that finishes early waits for its deadline; one that ran late leaves the next without a wait, so that the
// two together keep to the schedule. Topping each frame up to the period instead threw time away whenever
// frame times varied about it: the quick frames slept and the slow ones were never paid back (frames of 10
// and 25 ms in turn, 57 a second unpaced, ran at 48 under a cap of 60).
#pragma once

#include <chrono>

namespace platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // cap: frames a second at most; 0 or below paces nothing.
    explicit FramePacer(double cap = 0);

    // A frame ended at `now`: how long to wait before the next one starts.
    Clock::duration frameEnded(Clock::time_point now);

private:
    Clock::duration period{};
    Clock::time_point deadline{};
    bool started = false;
};

}  // namespace platform
