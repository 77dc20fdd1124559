/*
 * Turns image file bytes into RGBA pixels, and RGBA pixels into PNG bytes. On the way in,
 * decodeImage() checks the byte count, then the header, then decodes, copies the result out of
 * stb's buffer and passes the copy through shrinkToFit(). Nothing is kept between calls. A decode
 * that fails returns null and leaves the reason in the caller's string, while a failed encode
 * gives an empty string.
 */
#include "platform/net/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace platform::net {

void shrinkToFit(ui::Pixels& p, int fitSide) {
    if (fitSide <= 0 || (p.width <= fitSide && p.height <= fitSide)) return;
    // The division rounds up, so the longer side is sure to fit: 100 x 40 with a fit of 30 gives
    // (100 + 29) / 30 = 4 and a picture of 25 x 10.
    const int f = (std::max(p.width, p.height) + fitSide - 1) / fitSide;
    const int w = std::max(1, p.width / f), h = std::max(1, p.height / f);
    // A side shorter than the factor has no whole block. At 100 x 2 and factor 4 the new height is
    // 1 and its blocks are 2 high, which keeps the reads below inside the picture.
    const int bw = std::min(f, p.width), bh = std::min(f, p.height);
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < bh; ++dy) {
                const std::uint8_t* row = &p.rgba[(static_cast<size_t>(y * f + dy) * p.width + x * f) * 4];
                for (int i = 0; i < bw * 4; ++i) sum[i % 4] += row[i];
            }
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(sum[c] / (bw * bh));
        }
    p.width = w;
    p.height = h;
    p.rgba = std::move(out);
}

std::shared_ptr<const ui::Pixels> decodeImage(std::string_view bytes, int maxSide, std::string& error,
                                              int fitSide) {
    // stb takes the length as an int, so a larger body must be turned away before the cast below.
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
    // The 4 asks for four channels whatever the file holds; the size of the copy below relies on
    // it.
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
    shrinkToFit(*out, fitSide);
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
