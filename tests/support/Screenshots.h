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

// Also writes a half-size copy beside it, `name`-small.png, for the pictures in docs/
// (tools/docs-pictures.sh copies them there).
inline platform::ui::Pixels savedWithSmall(const platform::ui::Pixels& px, const std::string& name) {
    platform::ui::Pixels half;
    half.width = px.width / 2;
    half.height = px.height / 2;
    half.rgba.resize(size_t(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += px.rgba[(size_t(2 * y + dy) * px.width + 2 * x + dx) * 4 + c];
                half.rgba[(size_t(y) * half.width + x) * 4 + c] = std::uint8_t((sum + 2) / 4);
            }
    saved(half, name + "-small");
    return saved(px, name);
}

}  // namespace testsupport
