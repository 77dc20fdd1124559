// RenderScale: the share of the window's width and height the 3D scene is drawn at, between 50 % and 100 %.
// Fixed, or adaptive: fed each frame's busy time (CPU and driver, without the pacing sleep), it lowers the
// scale when frames take longer than the budget of 60 a second and raises it again when there is room. The
// picture is upscaled with a linear filter; the UI is always drawn at full size.
#pragma once

namespace platform::render {

class RenderScale {
public:
    static constexpr float kMin = 0.5f, kMax = 1.0f;
    // Where the adaptive scale starts: half-way, so that a slow machine does not step down through buffers
    // of nearly the window's size (each step allocates one; on two cores the peak memory of a ride was 6 MiB
    // higher starting at full size), while a fast one reaches full size within a second.
    static constexpr float kAdaptiveStart = 0.75f;

    // percent: 50..100 fixes the scale; 0 makes it adaptive (starting at kAdaptiveStart).
    explicit RenderScale(int percent = 100);

    bool adaptive() const { return isAdaptive; }
    // The scale to draw the next frame at: a multiple of 5 %, changing by a step now and then, not every
    // frame.
    float current() const { return shown; }
    // The frame that just ended took `busyMs` milliseconds.
    void frameTook(double busyMs);

private:
    bool isAdaptive = false;
    float scale = 1;     // as the controller wants it
    float shown = 1;     // as drawn: follows `scale` in 5 % steps, at most one step every few frames
    double average = 0;  // busy time, smoothed
    int frames = 0;
    int sinceStep = 0;
};

}  // namespace platform::render
