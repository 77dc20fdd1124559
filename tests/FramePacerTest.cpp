#include <gtest/gtest.h>

#include <vector>

#include "platform/FramePacer.h"

namespace {

using platform::FramePacer;
using namespace std::chrono_literals;
using Ms = std::chrono::duration<double, std::milli>;

// A loop whose frames take `work` in turn, paced by `pacer`: the frames a second over `frames` frames, and
// the waits it was told to make.
struct Paced {
    double fps = 0;
    std::vector<double> waitsMs;
};
Paced ride(FramePacer& pacer, const std::vector<Ms>& work, int frames) {
    Paced run;
    FramePacer::Clock::time_point now{}, start = now;
    for (int i = 0; i < frames; ++i) {
        now += std::chrono::duration_cast<FramePacer::Clock::duration>(work[size_t(i) % work.size()]);
        auto wait = pacer.frameEnded(now);
        run.waitsMs.push_back(Ms(wait).count());
        now += wait;
    }
    run.fps = frames / std::chrono::duration<double>(now - start).count();
    return run;
}

TEST(FramePacer, HoldsTheCapAndLosesNoFramesToUnevenFrameTimes) {
    struct Case {
        const char* what;
        double cap;
        std::vector<Ms> work;
        double fpsLow, fpsHigh;
    };
    const Case cases[] = {
        {"quick frames are held to the cap", 60, {Ms(5)}, 59.9, 60.1},
        {"frames slower than the period are not slowed further", 60, {Ms(25)}, 39.9, 40.1},
        // 17.5 ms on average: 57 a second unpaced. Topping each frame up to the period made it 48.
        {"a quick frame after a slow one does not wait", 60, {Ms(10), Ms(25)}, 56.9, 57.2},
        {"uneven quick frames average the cap", 60, {Ms(2), Ms(14), Ms(8)}, 59.9, 60.1},
        {"uncapped", 0, {Ms(5)}, 199.9, 200.1},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.cap);
        Paced run = ride(pacer, c.work, 600);
        EXPECT_GE(run.fps, c.fpsLow) << c.what;
        EXPECT_LE(run.fps, c.fpsHigh) << c.what;
    }
}

TEST(FramePacer, AfterAStallItPacesAgainRatherThanCatchUpInABurst) {
    FramePacer pacer(50);
    std::vector<Ms> work(40, Ms(4));
    work[10] = Ms(500);
    Paced run = ride(pacer, work, 40);
    // The frame after the stall goes unpaced; from the next one on each frame waits out its 20 ms again.
    EXPECT_EQ(run.waitsMs[11], 0);
    for (size_t i = 13; i < run.waitsMs.size(); ++i) EXPECT_NEAR(run.waitsMs[i], 16, 0.01) << "frame " << i;
}

}  // namespace
