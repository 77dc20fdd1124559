// Time: the two clocks of a frame, read once per frame by the engine.
// Scaled time stops at time scale 0 (briefing, pause); unscaled and real time run on.
#pragma once

namespace platform {

struct TimeState {
    double deltaTime = 0;          // scaled seconds of this frame
    double unscaledDeltaTime = 0;  // seconds of this frame at time scale 1
    double timeScale = 1;
    double time = 0;  // scaled seconds since start-up, at the start of this frame
    double unscaledTime = 0;
    double realtime = 0;  // real seconds since start-up (simulated in headless runs)
    long frameCount = 0;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    // Takes effect from the next frame's delta time; 0 freezes physics and every scaled wait.
    static void setTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static long frameCount();
};

}  // namespace platform
