// Screenshots for the window tests: colours as the picture stores them, and pictures written as PNGs beside
// the test binary (screenshots/) and read back, so the checks see the saved file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Math.h"
#include "platform/sdl/Png.h"
#include "platform/ui/Picture.h"

namespace testsupport {

inline platform::Vec3 rgb255(platform::Color c) {
    return {c.r * 255, c.g * 255, c.b * 255};
}

inline platform::ui::Pixels saved(const platform::ui::Pixels& px, const std::string& name) {
    std::error_code ec;
    std::filesystem::path dir =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "screenshots";
    std::filesystem::create_directories(dir, ec);
    std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(platform::sdl::Png::save(px, path));
    auto back = platform::sdl::Png::load(path);
    EXPECT_TRUE(back.has_value()) << path;
    return back ? *back : platform::ui::Pixels{};
}

}  // namespace testsupport
