// Window: the game in an SDL2 window with an OpenGL 3.3 core context (GLES 3.0 where that is what the system
// offers). Owns the renderer, the UI pass, the audio output and the input translation, and runs the frame
// loop:
//
//   events -> as many fixed simulation frames as real time asks for (engine.frame(step), catch-up clamped to
//   0.25 s) -> draw, blending each object's last two poses by the time left over -> present (vsync where the
//   display enforces it, otherwise paced to the frame cap).
//
// Screenshot runs step exactly one simulation frame per drawn frame, so "frame N" is the same picture on
// every machine. Works under X, Wayland, Xvfb and SDL_VIDEODRIVER=offscreen (EGL, no X at all). Nothing here
// leaks SDL or GL types: app/ and tests include this header only.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/render/UiRenderer.h"
#include "platform/ui/Picture.h"

namespace platform {
class Engine;
}

namespace platform::sdl {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;  // the display's whole size, with or without a window manager
    bool vsync = true;
    // Frames per second when vsync is not enforced; 0: uncapped (vsync off too); below 0: the display's rate.
    double frameCap = -1;
    // Percent of the window's width and height the 3D scene is drawn at (50..100, upscaled); 0: adaptive, to
    // hold 60 frames a second. Screenshots (RunLimits::screenshot, requestShot) are always drawn at 100.
    int renderScale = 100;
    bool audio = true;  // open the audio device (tests leave the recording mixer in place)
    bool gles = false;  // ask for OpenGL ES 3.0 first (the phone's API; the shaders are written for both)
    std::string title = "Pillion";
};

struct RunLimits {
    long frames = 0;           // stop after this many simulation frames (0: until quit)
    std::string screenshot;    // write frame `frames` (or the first frame) to this PNG and stop
    double step = 1.0 / 60.0;  // simulation frame time
};

// CPU time of the latest frame, split into simulation and drawing, and the frame rate over the last second.
// Drawing splits further into the scene walk, culling and sorting, GL submission of the 3D pass, the UI, and
// the swap with the wait for the frame before.
struct FrameTiming {
    double simulationMs = 0, renderMs = 0, fps = 0;
    double walkMs = 0, cullMs = 0, submitMs = 0, uiMs = 0, swapMs = 0;
    float renderScale = 1;  // share of the window's width and height the 3D scene was drawn at
    int drawCalls = 0;
    long triangles = 0;
    int meshUploads = 0;  // meshes sent to the GPU in this frame (first sight or a new version)
};

class Window {
public:
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False if no window or no GL context could be made; error() says why.
    bool ok() const;
    const std::string& error() const;
    // Whether a window can be opened here at all (a display, or the offscreen driver).
    static bool displayAvailable();

    // Plugs the window into a running engine: input, the renderer's pose snapshots, the audio output.
    void attach(Engine& engine);
    void detach();

    // The frame loop; returns the exit code (0, or 1 if a requested screenshot could not be written).
    int run(const RunLimits& limits);
    // One simulation frame of `dt` and one drawn frame (tests, screenshots, benchmarks).
    void step(double dt);
    // Draws the current state and reads the picture back (RGBA, rows top to bottom). `alpha` blends each
    // object's previous and latest pose as the frame loop does between simulation frames.
    ui::Pixels capture(float alpha = 1);
    // Whether the context is OpenGL ES.
    bool gles() const;
    // Asks for a PNG of the next drawn frame (the script command `shot`); false if the running engine has no
    // window attached.
    static bool requestShot(const std::string& path);

    // The labels of the last drawn frame with where their glyphs went (window pixels).
    const std::vector<render::UiRenderer::DrawnLabel>& drawnLabels() const;

    Vec2 drawableSize() const;
    void setSize(int width, int height);
    void toggleFullscreen();
    const FrameTiming& timing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace platform::sdl
