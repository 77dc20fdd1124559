/*
 * Writes RGBA pixel buffers out as PNG and decodes image files back into the same four-channel
 * layout, using the stb image libraries.
 */
#include "platform/sdl/Png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>

#include "platform/Log.h"

namespace platform::sdl {

bool Png::save(const ui::Pixels& px, const std::string& path) {
    // Widening to size_t before multiplying keeps the byte count from overflowing int.
    if (px.width <= 0 || px.height <= 0 || px.rgba.size() < size_t(px.width) * px.height * 4) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        log::error("screenshot: cannot write " + path);
        return false;
    }
    struct Out {
        std::FILE* file;
        bool ok = true;
    } out{f};
    int written = stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<Out*>(ctx);
            if (std::fwrite(data, 1, size_t(size), o->file) != size_t(size)) o->ok = false;
        },
        &out, px.width, px.height, 4, px.rgba.data(), px.width * 4);
    // fclose comes first so the file is closed even after a failed write, and its result counts
    // because buffered bytes may reach the disk only then.
    bool ok = std::fclose(f) == 0 && written && out.ok;
    if (!ok) log::error("screenshot: cannot write " + path);
    return ok;
}

std::optional<ui::Pixels> Png::load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    ui::Pixels px;
    px.width = w;
    px.height = h;
    px.rgba.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return px;
}

}  // namespace platform::sdl
