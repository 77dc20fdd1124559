// The window's frame loop: simulation frames follow real time at the fixed step, a quit from the window
// manager ends the loop, and a screenshot run draws exactly the frame it names.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Window.h"
#include "support/SilentWindow.h"
#include "support/TempDir.h"

namespace {

using namespace platform;

struct Counter : Component {
    long updates = 0;
    double lastDelta = 0;
    void update() override {
        ++updates;
        lastDelta = Time::deltaTime();
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = testsupport::silentWindow();
        if (!window->ok()) GTEST_SKIP() << "no window here: " << window->error();
        engine.setBuildList(
            {[this](Scene& s) { counter = s.createObject("Counter")->addComponent<Counter>(); }});
        engine.loadFirstScene(0);
        window->attach(engine);
    }
    void TearDown() override {
        if (window) window->detach();
    }
    Engine engine;
    std::unique_ptr<sdl::Window> window;
    Counter* counter = nullptr;
};

TEST_F(WindowTest, SimulationFramesFollowRealTimeAtTheFixedStep) {
    sdl::RunLimits limits;
    limits.frames = 30;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(window->run(limits), 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(counter->updates, 30);
    EXPECT_NEAR(counter->lastDelta, 1.0 / 60, 1e-6);
    // Thirty frames of 1/60 s are half a second of real time: the loop waits for the clock, it does not race.
    EXPECT_GT(seconds, 0.4);
}

TEST_F(WindowTest, QuitFromTheWindowManagerEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    sdl::RunLimits limits;  // no frame limit: only the quit ends it
    EXPECT_EQ(window->run(limits), 0);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_LE(counter->updates, 2);
}

TEST_F(WindowTest, ScreenshotRunDrawsExactlyFrameN) {
    // A directory of its own: suites running side by side on one machine must not share the file.
    testsupport::TempDir dir;
    std::string path = (dir.path / "frame.png").string();
    sdl::RunLimits limits;
    limits.frames = 7;
    limits.screenshot = path;
    EXPECT_EQ(window->run(limits), 0);
    EXPECT_EQ(counter->updates, 7);
    auto png = sdl::Png::load(path);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 1280);
    EXPECT_EQ(png->height, 720);
    // An unwritable path is an error exit, not a crash.
    limits.screenshot = "/nonexistent-dir/x.png";
    EXPECT_EQ(window->run(limits), 1);
}

}  // namespace
