// Image decoding for downloaded pictures (PNG, JPEG, GIF, BMP ... via stb_image) and PNG encoding for tests
// and tools that need to serve a picture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Picture.h"

namespace platform::net {

// Decodes to RGBA. Null, with `error` set, when the bytes are not an image or either side exceeds `maxSide`
// (checked from the header, before any pixel is decoded); maxSide <= 0 means no limit.
std::shared_ptr<const ui::Pixels> decodeImage(std::string_view bytes, int maxSide, std::string& error);
// PNG file bytes of the pixels; empty if they cannot be encoded.
std::string encodePng(const ui::Pixels& pixels);

}  // namespace platform::net
