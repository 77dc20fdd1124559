#include "platform/FramePacer.h"

#include <algorithm>

namespace platform {

FramePacer::FramePacer(double cap) {
    if (cap > 0)
        period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
}

FramePacer::Clock::duration FramePacer::frameEnded(Clock::time_point now) {
    if (period == Clock::duration::zero()) return {};
    // At most a period of credit: a loop slower than the cap never waits, and after a stall (a loading pause,
    // a dragged window) one frame goes unpaced, not a burst of them catching up.
    deadline = started ? std::max(deadline + period, now - period) : now;
    started = true;
    return now < deadline ? deadline - now : Clock::duration::zero();
}

}  // namespace platform
