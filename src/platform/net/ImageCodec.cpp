#include "platform/net/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <limits>

namespace platform::net {

std::shared_ptr<const ui::Pixels> decodeImage(std::string_view bytes, int maxSide, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "no image: the body is empty or too large";
        return nullptr;
    }
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header first: a tiny file may claim a huge picture, and that must be refused before allocating.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        error = std::string("not an image: ") +
                (stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || (maxSide > 0 && (w > maxSide || h > maxSide))) {
        error = "image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                std::to_string(maxSide) + " x " + std::to_string(maxSide);
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("image does not decode: ") +
                (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason");
        return nullptr;
    }
    auto out = std::make_shared<ui::Pixels>();
    out->width = w;
    out->height = h;
    out->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return out;
}

std::string encodePng(const ui::Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * pixels.height * 4)
        return {};
    std::string out;
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(sink, &out, pixels.width, pixels.height, 4, pixels.rgba.data(),
                                pixels.width * 4))
        return {};
    return out;
}

}  // namespace platform::net
