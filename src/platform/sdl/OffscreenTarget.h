// OffscreenTarget: draws the 3D scene below the window's resolution. The scene goes into a framebuffer of its
// own (a colour texture and a depth buffer, sized to the scaled picture), which one full-screen triangle then
// stretches over the window with a linear filter. Everything stays queued on the device: nothing is read back
// or copied on the CPU, which on a software rasteriser (llvmpipe) would wait for the whole scene to be drawn.
// The buffers follow the scale the controller picks (5 % steps, not every frame); at 50 % they hold a quarter
// of the window's pixels.
#pragma once

#include "platform/sdl/ShaderProgram.h"

namespace platform::sdl {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Builds the stretching shader (a GL context must be current); false if it does not compile.
    bool init();
    // Makes the `width` x `height` scene framebuffer the target of the draws that follow.
    void begin(int width, int height);
    // Back to the window's framebuffer, with the scene stretched over all of its `windowW` x `windowH`.
    void finish(int windowW, int windowH);
    // Frees the buffers while the scene is drawn at full size, straight into the window.
    void release();

private:
    ShaderProgram stretch;
    unsigned framebuffer = 0, color = 0, depth = 0, vao = 0;
    int w = 0, h = 0;
};

}  // namespace platform::sdl
