#include "platform/sdl/Window.h"

// epoxy before SDL: SDL's GL headers must not define the entry points first.
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/FramePacer.h"
#include "platform/Log.h"
#include "platform/render/RenderScale.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/sdl/AdView.h"
#include "platform/sdl/GlBackend.h"
#include "platform/sdl/MinimapView.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/ShaderProgram.h"
#include "platform/ui/Canvas.h"

namespace platform::sdl {

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The window attached to an engine, where `shot` sends its requests.
struct AttachedWindow {
    Window* window = nullptr;
};

}  // namespace

struct Window::Impl {
    WindowOptions options;
    std::string error;
    bool presentedOnce = false;  // start-up is measured to the first present (bench/process-figures.sh)
    bool sdlUp = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    double cap = 60;
    bool wantedFullscreen = false;  // the engine's wanted window mode last applied
    // Held by pointer: they free GL objects, so they go before the context does.
    render::SceneRenderer scene;
    render::DrawList drawList;
    std::unique_ptr<GlBackend> renderer = std::make_unique<GlBackend>();
    std::unique_ptr<OffscreenTarget> target = std::make_unique<OffscreenTarget>();
    render::RenderScale scale;
    bool fullSize = false;  // screenshot runs: every frame at 100 %
    int windowedW = 0, windowedH = 0;
    std::unique_ptr<render::UiRenderer> ui = std::make_unique<render::UiRenderer>();
    AdView ads;
    MinimapView minimap;
    SdlInput input;
    Engine* engine = nullptr;
    int systemId = 0;
    std::vector<std::string> shots;
    FrameTiming timing;
    std::deque<Clock::time_point> recentFrames;
    // Marks the end of the last presented frame. A software rasteriser (llvmpipe) otherwise lets the CPU
    // queue frame after frame of binned geometry, each holding tens of megabytes, when drawing falls behind.
    GLsync frameFence = nullptr;

    bool makeContext(bool es);
    Vec2 drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {float(std::max(w, 1)), float(std::max(h, 1))};
    }
    void sizeChanged() {
        int pw = 0, ph = 0;
        SDL_GetWindowSize(window, &pw, &ph);
        Vec2 px = drawable();
        ui::Canvas::setScreenSize(int(px.x), int(px.y));
        input.setWindowSize({float(pw), float(ph)}, px);
    }
    void setFullscreen(bool on);
    void pollEvents();
    void draw(float alpha);
    void present();
    ui::Pixels read();
    void countFrame();
    void throttle();
    void dropFence() {
        if (frameFence) glDeleteSync(frameFence);
        frameFence = nullptr;
    }
};

bool Window::Impl::makeContext(bool es) {
    SDL_GL_ResetAttributes();
    if (es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    ShaderProgram::setEs(es);
    return true;
}

Window::Window(const WindowOptions& options) : impl(std::make_unique<Impl>()) {
    Impl& m = *impl;
    m.options = options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m.error = std::string("no video: ") + SDL_GetError();
        return;
    }
    m.sdlUp = true;
    // A missing controller subsystem (containers without udev) costs the gamepad only.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::info(std::string("no game controllers: ") + SDL_GetError());
    if (!m.makeContext(options.gles) && !m.makeContext(!options.gles)) return;
    // Adaptive vsync, plain vsync, or none; the loop paces itself either way (Xvfb ignores the interval).
    // Uncapped means no vsync either, so that the frame rate measures the game and not the display.
    const bool uncapped = options.frameCap == 0;
    m.vsync =
        options.vsync && !uncapped && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!m.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    int refresh = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    m.cap = uncapped ? 0 : options.frameCap > 0 ? options.frameCap : refresh;
    m.scale = render::RenderScale(options.renderScale);
    m.ui->init();
    if (!m.renderer->init() || !m.target->init()) {
        m.error = "shaders did not build (see the log)";
        SDL_GL_DeleteContext(m.context);
        SDL_DestroyWindow(m.window);
        m.context = nullptr;
        m.window = nullptr;
        return;
    }
    // SDL's offscreen driver draws into a buffer of its own that nothing shows: its swap does not wait.
    const char* driver = SDL_GetCurrentVideoDriver();
    m.renderer->setSwapWaits(!driver || std::string(driver) != "offscreen");
    m.ui->addExtension([this](GameObject& o, const ui::Rect& r, render::Painter& p) {
        return impl->minimap.draw(o, r, p, impl->ui.get());
    });
    m.ui->addOverlay([this](render::UiRenderer& ui, int w, int h) { impl->ads.draw(ui, w, h); });
    m.input.pressFilter = [this](Vec2 p) { return impl->ads.press(p); };
    // Made windowed, then sized to the display and made fullscreen: created fullscreen, the window asks a
    // window manager for the display's size, and with none the window (and so the picture) stays at the
    // windowed size while SDL reports the display's.
    if (options.fullscreen) m.setFullscreen(true);
    m.sizeChanged();
    log::info(std::string("window ") + std::to_string(options.width) + "x" + std::to_string(options.height) +
              ", " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

Window::~Window() {
    detach();
    Impl& m = *impl;
    if (m.context) {
        // GL objects go while their context is still current.
        m.dropFence();
        m.renderer.reset();
        m.target.reset();
        m.ui.reset();
        SDL_GL_DeleteContext(m.context);
    }
    if (m.window) SDL_DestroyWindow(m.window);
    if (m.sdlUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool Window::ok() const {
    return impl->window && impl->context;
}
const std::string& Window::error() const {
    return impl->error;
}

bool Window::displayAvailable() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* s = std::getenv(v); s && *s) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver && std::string(driver) != "dummy";
}

void Window::attach(Engine& engine) {
    detach();
    impl->engine = &engine;
    engine.state<AttachedWindow>().window = this;
    impl->wantedFullscreen =
        impl->window && (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    impl->systemId = engine.addSystem(Engine::Phase::Render, [this] { impl->scene.snapshot(*impl->engine); });
    if (impl->options.audio) engine.services().audio = std::make_unique<SdlAudio>(true);
    impl->sizeChanged();
}

void Window::detach() {
    if (impl->engine && Engine::exists() && &Engine::current() == impl->engine) {
        if (impl->systemId) impl->engine->removeSystem(impl->systemId);
        AttachedWindow& attached = impl->engine->state<AttachedWindow>();
        if (attached.window == this) attached.window = nullptr;
    }
    impl->engine = nullptr;
    impl->systemId = 0;
}

void Window::Impl::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            if (engine) engine->requestQuit();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            sizeChanged();
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            setFullscreen(!full);
            if (engine) engine->accessibility().fullscreen = wantedFullscreen = !full;
        }
        if (engine) input.handle(e);
    }
    if (engine) {
        // The window mode the player chose in the options: follow it when it changes.
        bool want = engine->accessibility().fullscreen;
        if (want != wantedFullscreen) {
            wantedFullscreen = want;
            bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            if (want != full) setFullscreen(want);
        }
        input.refresh();
    }
}

void Window::Impl::setFullscreen(bool on) {
    if (on) {
        SDL_GetWindowSize(window, &windowedW, &windowedH);
        // Sized to the display first: a window manager would do it, but there may be none.
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) == 0) {
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
        }
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, windowedW, windowedH);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    sizeChanged();
}

void Window::Impl::draw(float alpha) {
    auto t0 = Clock::now();
    Vec2 size = drawable();
    int w = int(size.x), h = int(size.y);
    if (engine) {
        scene.build(*engine, alpha, drawList);
    } else {
        drawList.clearItems();
        drawList.hasCamera = false;
    }
    auto t1 = Clock::now();
    // Pictures that tests and scripts compare are drawn at full size, whatever the controller says.
    float f = fullSize || !shots.empty() ? 1.f : scale.current();
    timing.renderScale = f;
    if (f < 1) {
        int sw = std::max(1, int(std::lround(float(w) * f))),
            sh = std::max(1, int(std::lround(float(h) * f)));
        target->begin(sw, sh);
        renderer->draw(drawList, sw, sh);
        target->finish(w, h);
    } else {
        target->release();
        renderer->draw(drawList, w, h);
    }
    timing.walkMs = scene.timing().walkMs;
    timing.cullMs = scene.timing().cullMs;
    timing.submitMs = msSince(t1);
    auto t2 = Clock::now();
    int uiCalls = renderer->drawUi(ui->draw(w, h));
    if (!shots.empty()) {
        ui::Pixels px = read();
        for (const std::string& path : shots)
            if (Png::save(px, path)) log::info("screenshot " + path);
        shots.clear();
    }
    timing.uiMs = msSince(t2);
    timing.renderMs = msSince(t0);
    timing.drawCalls = renderer->stats().drawCalls + uiCalls;
    timing.triangles = renderer->stats().triangles;
    timing.meshUploads = renderer->stats().meshesUploaded;
}

void Window::Impl::present() {
    auto t0 = Clock::now();
    SDL_GL_SwapWindow(window);
    throttle();
    timing.swapMs = msSince(t0);
    timing.renderMs += timing.swapMs;
    scale.frameTook(timing.simulationMs + timing.renderMs);
    countFrame();
    // Start-up is measured to this line (bench/process-figures.sh).
    if (!presentedOnce) log::info("first frame presented");
    presentedOnce = true;
}

void Window::Impl::throttle() {
    // At most one frame in flight: the one just presented may still be drawing while the next is simulated
    // and queued, the one before it must be done. Drivers that already block in the swap return at once.
    if (frameFence) {
        while (glClientWaitSync(frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000) ==
               GL_TIMEOUT_EXPIRED) {
        }
        dropFence();
    }
    frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Window::Impl::countFrame() {
    auto now = Clock::now();
    recentFrames.push_back(now);
    while (!recentFrames.empty() && now - recentFrames.front() > std::chrono::seconds(1))
        recentFrames.pop_front();
    timing.fps = double(recentFrames.size());
}

ui::Pixels Window::Impl::read() {
    Vec2 size = drawable();
    ui::Pixels px;
    px.width = int(size.x);
    px.height = int(size.y);
    std::vector<std::uint8_t> flipped(size_t(px.width) * px.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, px.width, px.height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL rows run bottom to top.
    px.rgba.resize(flipped.size());
    size_t row = size_t(px.width) * 4;
    for (int y = 0; y < px.height; ++y)
        std::copy_n(flipped.data() + size_t(px.height - 1 - y) * row, row, px.rgba.data() + size_t(y) * row);
    for (size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;
    return px;
}

void Window::step(double dt) {
    Impl& m = *impl;
    if (!ok() || !m.engine) return;
    m.pollEvents();
    auto t0 = Clock::now();
    m.engine->frame(dt);
    m.timing.simulationMs = msSince(t0);
    m.draw(1);
    m.present();
}

bool Window::gles() const {
    return ShaderProgram::es();
}

ui::Pixels Window::capture(float alpha) {
    if (!ok()) return {};
    impl->draw(alpha);
    return impl->read();
}

int Window::run(const RunLimits& limits) {
    Impl& m = *impl;
    if (!ok() || !m.engine) return 1;
    Engine& engine = *m.engine;
    const double dt = limits.step > 0 ? limits.step : 1.0 / 60.0;

    if (!limits.screenshot.empty()) {
        // Frame-exact: one simulation frame per drawn frame, as fast as the machine goes, at full size.
        m.fullSize = true;
        long target = std::max(1L, limits.frames);
        for (long n = 0; n < target && !engine.quitRequested(); ++n) step(dt);
        ui::Pixels px = capture();
        if (!Png::save(px, limits.screenshot)) return 1;
        log::info("screenshot " + limits.screenshot);
        return 0;
    }

    long frames = 0;
    double accumulator = dt;  // the first pass runs a simulation frame at once
    auto last = Clock::now();
    FramePacer pacer(m.cap);
    while (!engine.quitRequested()) {
        auto now = Clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // A long stall (a debugger, a dragged window) costs a jump, not a spiral of catch-up frames.
        accumulator += std::min(real, engine.config().maxFrameTime);
        m.pollEvents();
        auto t0 = Clock::now();
        bool stop = false;
        while (accumulator >= dt && !stop) {
            engine.frame(dt);
            accumulator -= dt;
            ++frames;
            stop = engine.quitRequested() || (limits.frames > 0 && frames >= limits.frames);
        }
        m.timing.simulationMs = msSince(t0);
        m.draw(float(std::clamp(accumulator / dt, 0.0, 1.0)));
        m.present();
        if (stop) break;
        // Pace to the cap when the swap did not wait for the display.
        auto wait = pacer.frameEnded(Clock::now());
        if (wait > std::chrono::microseconds(200)) std::this_thread::sleep_for(wait);
    }
    return 0;
}

bool Window::requestShot(const std::string& path) {
    Window* open = Engine::exists() ? Engine::current().state<AttachedWindow>().window : nullptr;
    if (!open || !open->ok()) return false;
    open->impl->shots.push_back(path);
    return true;
}

const std::vector<render::UiRenderer::DrawnLabel>& Window::drawnLabels() const {
    static const std::vector<render::UiRenderer::DrawnLabel> none;
    return impl->ui ? impl->ui->drawnLabels() : none;
}

Vec2 Window::drawableSize() const {
    return ok() ? impl->drawable() : Vec2(0);
}

void Window::setSize(int width, int height) {
    if (!ok()) return;
    SDL_SetWindowSize(impl->window, width, height);
    impl->sizeChanged();
}

void Window::toggleFullscreen() {
    if (!ok()) return;
    impl->setFullscreen(!(SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP));
}

const FrameTiming& Window::timing() const {
    return impl->timing;
}

}  // namespace platform::sdl
