// The window the render, input and ad-view tests draw into: offscreen under ctest, without audio.
// Check ok() and skip where no window can be opened.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/Window.h"
#include "scenes/Scenes.h"

namespace testsupport {

inline std::unique_ptr<platform::sdl::Window> silentWindow() {
    platform::sdl::WindowOptions o;
    o.audio = false;
    return std::make_unique<platform::sdl::Window>(o);
}

// A test with the silent window open over a fresh launch's process state, skipped where no window opens;
// frames(n) draws n frames of 1/60 s.
class SilentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes::resetProcessState();
        window = silentWindow();
        if (!window->ok()) GTEST_SKIP() << "no window here: " << window->error();
    }
    void TearDown() override {
        if (window) window->detach();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) window->step(1.0 / 60);
    }
    std::unique_ptr<platform::sdl::Window> window;
};

}  // namespace testsupport
