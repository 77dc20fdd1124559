// The window the render, input and ad-view tests draw into: offscreen under ctest, without audio.
// Check ok() and skip where no window can be opened.
#pragma once

#include <memory>

#include "platform/sdl/Window.h"

namespace testsupport {

inline std::unique_ptr<platform::sdl::Window> silentWindow() {
    platform::sdl::WindowOptions o;
    o.audio = false;
    return std::make_unique<platform::sdl::Window>(o);
}

}  // namespace testsupport
