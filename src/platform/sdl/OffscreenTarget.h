// OffscreenTarget: draws the 3D scene below the window's resolution. The scene is drawn into the bottom-left
// corner of the window's own back buffer (its depth buffer serves), copied into a colour buffer held here,
// and stretched back over the whole window with a linear filter. The copy is sized to the window once, not to
// every scale the controller picks, so changing the scale allocates nothing: a few megabytes of colour, no
// depth.
#pragma once

namespace platform::sdl {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Stretches the `width` x `height` corner of the back buffer over the window (`windowW` x `windowH`).
    void upscale(int width, int height, int windowW, int windowH);

private:
    void release();

    unsigned framebuffer = 0, color = 0;
    int w = 0, h = 0;
};

}  // namespace platform::sdl
