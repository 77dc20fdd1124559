// Image decoding for downloaded pictures (PNG, JPEG, GIF, BMP ... via stb_image) and PNG encoding for tests
// and tools that need to serve a picture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Picture.h"

namespace platform::net {

// Decodes to RGBA. Null, with `error` set, when the bytes are not an image or either side exceeds `maxSide`
// (checked from the header, before any pixel is decoded); maxSide <= 0 means no limit. With `fitSide` > 0 a
// picture with a side over it is shrunk (shrinkToFit).
std::shared_ptr<const ui::Pixels> decodeImage(std::string_view bytes, int maxSide, std::string& error,
                                              int fitSide = 0);
// Shrinks `pixels` by the smallest whole factor that brings both sides to `fitSide` or less, each new pixel
// the average of the block it covers (edge pixels that fill no whole block are dropped).
void shrinkToFit(ui::Pixels& pixels, int fitSide);
// PNG file bytes of the pixels; empty if they cannot be encoded.
std::string encodePng(const ui::Pixels& pixels);

}  // namespace platform::net
